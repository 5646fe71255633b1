#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace loaders {

// Turns a key of the content server ("v12/scr/1.png") into a path below a local folder.
// Keys come from the catalogue index, which is outside input, and joining a folder with an
// absolute path drops the folder: so every key is checked before any file call or request.
class KeyPath {
public:
    // folder / key, or UnsafeKeyError when the key is empty, absolute, has a ".." segment, a
    // backslash, a NUL or another control character, does not name a file (ends in "/" or "."),
    // or would resolve outside the folder. The message names the key.
    static std::filesystem::path Resolve(const std::filesystem::path& folder, std::string_view key);

    // The key as it appears in messages: quoted, control characters as \xNN.
    static std::string Quote(std::string_view key);
};

}  // namespace loaders
