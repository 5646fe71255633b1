/*
 * Picks an application id for a MIME type from the association lists and desktop files on disk. A
 * small parser turns each file into groups of key-value texts, and the other steps work on those.
 * Find collects the installed applications, walks the lists by precedence and turns to declared
 * types only when no list gives a usable id. Nothing is kept between calls, so a changed
 * association takes effect at the next Find.
 */
#include "platform/shell/default_application_finder.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace platform::shell {

namespace {

using Groups = std::map<std::string, std::map<std::string, std::string>>;

// Carriage returns count as blanks too, so files with Windows line ends parse alike; text of
// blanks alone gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key-value groups of a desktop entry or association list; a missing file has none.
Groups ReadGroups(const std::filesystem::path& file) {
    Groups groups;
    std::ifstream input(file);
    std::string line;
    std::string group;
    while (std::getline(input, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first equals sign splits, so a value may contain more of them. Entries before
        // the first group header are dropped.
        const size_t equals = line.find('=');
        if (equals != std::string::npos && !group.empty()) {
            // emplace keeps the first value of a repeated key, and a group that appears twice is
            // merged.
            groups[group].emplace(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        }
    }
    return groups;
}

// Blank items vanish, so "a.desktop; ;b.desktop;" gives two ids and the usual closing semicolon
// adds none.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ';')) {
        if (!(item = Trim(item)).empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// A missing group and a missing key both give an empty list, so callers can loop without checking.
std::vector<std::string> Entry(const Groups& groups, const char* group, const std::string& key) {
    auto found = groups.find(group);
    if (found == groups.end()) {
        return {};
    }
    auto value = found->second.find(key);
    return value == found->second.end() ? std::vector<std::string>() : SplitList(value->second);
}

}  // namespace

DefaultApplicationFinder::DefaultApplicationFinder(XdgDirectories directories)
    : _directories(std::move(directories)) {}

// The order is the precedence, highest first. With the single desktop "gnome", each folder gives
// gnome-mimeapps.list and then mimeapps.list; the defaults.list files follow after all folders.
std::vector<std::filesystem::path> DefaultApplicationFinder::AssociationLists() const {
    std::vector<std::filesystem::path> folders{_directories.configHome};
    folders.insert(folders.end(), _directories.configDirs.begin(), _directories.configDirs.end());
    const auto applicationFolders = _directories.ApplicationFolders();
    folders.insert(folders.end(), applicationFolders.begin(), applicationFolders.end());
    std::vector<std::filesystem::path> lists;
    for (const auto& folder : folders) {
        for (const auto& desktop : _directories.currentDesktops) {
            lists.push_back(folder / (desktop + "-mimeapps.list"));
        }
        lists.push_back(folder / "mimeapps.list");
    }
    for (const auto& folder : applicationFolders) {
        lists.push_back(folder / "defaults.list");
    }
    return lists;
}

std::map<std::string, DefaultApplicationFinder::DesktopFile>
DefaultApplicationFinder::InstalledApplications() const {
    std::map<std::string, DesktopFile> installed;
    for (const auto& folder : _directories.ApplicationFolders()) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator entries(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        // Errors are taken as codes, not exceptions: a missing folder gives no entries, and a
        // failed advance ends this folder but keeps what was found.
        for (; !error && entries != std::filesystem::recursive_directory_iterator();
             entries.increment(error)) {
            const auto& path = entries->path();
            if (path.extension() != ".desktop" || !entries->is_regular_file(error)) {
                continue;
            }
            // "kde/app.desktop" has the id "kde-app.desktop".
            std::string id = path.lexically_relative(folder).string();
            std::replace(id.begin(), id.end(), '/', '-');
            // Folders come most important first, so the first file with an id wins. A hidden one
            // is stored too, and thereby masks the same id in later folders.
            if (installed.contains(id)) {
                continue;
            }
            const Groups groups = ReadGroups(path);
            auto entry = groups.find("Desktop Entry");
            DesktopFile file{path};
            if (entry != groups.end()) {
                auto hidden = entry->second.find("Hidden");
                file.isHidden = hidden != entry->second.end() && hidden->second == "true";
                file.mimeTypes = Entry(groups, "Desktop Entry", "MimeType");
            }
            installed.emplace(std::move(id), std::move(file));
        }
    }
    return installed;
}

// Gives candidates only, possibly with duplicates or ids that are not installed; Find filters
// them. Cache entries come first in folder order, then desktop files in the map's id order.
std::vector<std::string> DefaultApplicationFinder::Declaring(
    const std::string& mimeType, const std::map<std::string, DesktopFile>& installed) const {
    std::vector<std::string> ids;
    for (const auto& folder : _directories.ApplicationFolders()) {
        for (auto& id : Entry(ReadGroups(folder / "mimeinfo.cache"), "MIME Cache", mimeType)) {
            ids.push_back(std::move(id));
        }
    }
    // A folder without a cache (or a stale one) still declares through its desktop files.
    for (const auto& [id, file] : installed) {
        if (std::find(file.mimeTypes.begin(), file.mimeTypes.end(), mimeType) !=
            file.mimeTypes.end()) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::optional<std::string> DefaultApplicationFinder::Find(const std::string& mimeType) const {
    const auto installed = InstalledApplications();
    // An id in a list may name an application that is gone, so each candidate is checked against
    // the files found.
    auto isUsable = [&](const std::string& id, const std::set<std::string>& removed) {
        auto found = installed.find(id);
        return found != installed.end() && !found->second.isHidden && !removed.contains(id);
    };
    // Parsed once and kept, since the lists are walked twice below.
    std::vector<Groups> lists;
    for (const auto& path : AssociationLists()) {
        lists.push_back(ReadGroups(path));
    }
    // Grows during the walk, so a removal affects defaults in its own list and later ones, not
    // earlier ones. If the first list names a.desktop and the second removes it, a.desktop is
    // still returned; the other way round it is skipped.
    std::set<std::string> removed;
    for (const auto& list : lists) {
        for (auto& id : Entry(list, "Removed Associations", mimeType)) {
            removed.insert(std::move(id));
        }
        for (const auto& id : Entry(list, "Default Applications", mimeType)) {
            if (isUsable(id, removed)) {
                return id;
            }
        }
    }
    // A separate pass, so a default in the last list still beats an added association in the
    // first. By now the removals of all lists are known and apply here and below.
    for (const auto& list : lists) {
        for (const auto& id : Entry(list, "Added Associations", mimeType)) {
            if (isUsable(id, removed)) {
                return id;
            }
        }
    }
    for (const auto& id : Declaring(mimeType, installed)) {
        if (isUsable(id, removed)) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace platform::shell
