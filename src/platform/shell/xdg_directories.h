#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform::shell {

// The XDG base directories the desktop's file associations live in, most important first.
struct XdgDirectories {
    std::filesystem::path dataHome;
    std::vector<std::filesystem::path> dataDirs;
    std::filesystem::path configHome;
    std::vector<std::filesystem::path> configDirs;
    // XDG_CURRENT_DESKTOP, lower-cased: selects "<desktop>-mimeapps.list" files.
    std::vector<std::string> currentDesktops;

    static XdgDirectories FromEnvironment();

    // dataHome/applications, then each of dataDirs/applications.
    std::vector<std::filesystem::path> ApplicationFolders() const;
    // dataHome/mime, then each of dataDirs/mime.
    std::vector<std::filesystem::path> MimeFolders() const;
};

}  // namespace platform::shell
