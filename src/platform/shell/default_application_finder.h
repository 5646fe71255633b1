#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell/xdg_directories.h"

namespace platform::shell {

// Which installed application the desktop opens a MIME type with, by the XDG rules for
// default applications, read in process:
//   1. [Default Applications] of every mimeapps.list (desktop-specific first) in the config
//      and application folders, then the older defaults.list: the first listed application
//      that is installed and not removed;
//   2. otherwise [Added Associations] in the same order, then any installed application that
//      declares the type (mimeinfo.cache, or the MimeType key of its desktop file).
// [Removed Associations] take an application out of steps 1 and 2 for that type; a desktop
// file with Hidden=true counts as not installed.
class DefaultApplicationFinder {
public:
    explicit DefaultApplicationFinder(XdgDirectories directories);

    // The desktop file id ("game.desktop"), or nothing when no application takes the type.
    std::optional<std::string> Find(const std::string& mimeType) const;

private:
    struct DesktopFile {
        std::filesystem::path path;
        bool isHidden = false;
        std::vector<std::string> mimeTypes;
    };

    std::vector<std::filesystem::path> AssociationLists() const;
    // Every desktop file id in the application folders; the most important folder wins.
    std::map<std::string, DesktopFile> InstalledApplications() const;
    std::vector<std::string> Declaring(const std::string& mimeType,
                                       const std::map<std::string, DesktopFile>& installed) const;

    XdgDirectories _directories;
};

}  // namespace platform::shell
