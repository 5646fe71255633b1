#pragma once

#include <filesystem>
#include <string>

#include "platform/shell/xdg_directories.h"

namespace platform::shell {

// The MIME type of a file as the desktop sees it, from the shared-mime-info database in
// process (no xdg-mime child, which costs ~40 ms a call on the frame thread):
//   1. the globs2 files of every mime folder: the matching glob with the highest weight, then
//      the longest pattern; case-insensitive unless flagged "cs"; "__NOGLOBS__" in a more
//      important folder hides a type's globs in the folders after it;
//   2. without a matching glob, a look at the content: a zip archive (what add-on files are),
//      empty, text, or application/octet-stream.
class MimeTypeResolver {
public:
    explicit MimeTypeResolver(XdgDirectories directories);

    std::string TypeOf(const std::filesystem::path& path) const;
    // Step 1 alone: the empty text when no glob matches.
    std::string TypeByName(const std::string& fileName) const;

private:
    static std::string TypeByContent(const std::filesystem::path& path);

    XdgDirectories _directories;
};

}  // namespace platform::shell
