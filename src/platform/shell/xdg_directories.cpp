/*
 * Takes a snapshot of the XDG environment variables and derives folder lists from it, most
 * important first. FromEnvironment replaces unusable values with defaults, and later changes to
 * the environment do not reach the returned value. The folder lists are built by appending a
 * subfolder to each data folder, without checking that it exists.
 */
#include "platform/shell/xdg_directories.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform::shell {

namespace {

// Unset and empty variables both come back as empty text, so callers treat them alike.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The root stands in for a missing home, which keeps the defaults absolute, as in "/.config".
std::filesystem::path Home() {
    const std::string home = Environment("HOME");
    return home.empty() ? std::filesystem::path("/") : std::filesystem::path(home);
}

// Empty parts are dropped: "a::b:" gives "a" and "b". PathList relies on this when it reads the
// first character of a part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// The XDG rule: only absolute paths count; an unset or empty list has a default.
std::vector<std::filesystem::path> PathList(const char* name, const char* fallback) {
    std::vector<std::filesystem::path> paths;
    for (const auto& part : Split(Environment(name), ':')) {
        if (part.front() == '/') {
            paths.emplace_back(part);
        }
    }
    // Also true when the variable held only relative paths: "share:data" ends up with the default,
    // while "share:/opt/share" keeps just /opt/share.
    if (paths.empty()) {
        for (const auto& part : Split(fallback, ':')) {
            paths.emplace_back(part);
        }
    }
    return paths;
}

// A relative value is ignored as if the variable were unset.
std::filesystem::path HomeFolder(const char* name, const char* fallbackUnderHome) {
    const std::string value = Environment(name);
    return !value.empty() && value.front() == '/' ? std::filesystem::path(value)
                                                  : Home() / fallbackUnderHome;
}

}  // namespace

XdgDirectories XdgDirectories::FromEnvironment() {
    XdgDirectories directories;
    directories.dataHome = HomeFolder("XDG_DATA_HOME", ".local/share");
    directories.dataDirs = PathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    directories.configHome = HomeFolder("XDG_CONFIG_HOME", ".config");
    directories.configDirs = PathList("XDG_CONFIG_DIRS", "/etc/xdg");
    for (auto desktop : Split(Environment("XDG_CURRENT_DESKTOP"), ':')) {
        // Turns "ubuntu:GNOME" into "ubuntu" and "gnome". The parameter is unsigned because
        // std::tolower is undefined for negative values other than EOF.
        std::transform(desktop.begin(), desktop.end(), desktop.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        directories.currentDesktops.push_back(desktop);
    }
    return directories;
}

std::vector<std::filesystem::path> XdgDirectories::ApplicationFolders() const {
    std::vector<std::filesystem::path> folders{dataHome / "applications"};
    for (const auto& folder : dataDirs) {
        folders.push_back(folder / "applications");
    }
    return folders;
}

// The order matters: MimeTypeResolver lets an earlier folder hide the globs of later ones.
std::vector<std::filesystem::path> XdgDirectories::MimeFolders() const {
    std::vector<std::filesystem::path> folders{dataHome / "mime"};
    for (const auto& folder : dataDirs) {
        folders.push_back(folder / "mime");
    }
    return folders;
}

}  // namespace platform::shell
