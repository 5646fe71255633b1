#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace loaders {

// Turns a key of the content server ("v12/scr/1.png") into a path below a local folder.
// Keys come from the catalogue index, which is outside input, and joining a folder with an
// absolute path drops the folder: so every key is checked before any file call or request.
// The check is plain string work on the key alone, cheap enough to run on every key of an
// index of a hundred thousand entries while it is read.
class KeyPath {
public:
    // A longer key or segment could not be created as a file on the systems we run on.
    static constexpr size_t MaxKeyBytes = 1024;
    static constexpr size_t MaxSegmentBytes = 255;

    // Why the key is refused, or none for a safe key: empty, absolute, a ".." segment, a
    // backslash, a NUL or another control character, too long (whole or in one segment), or not
    // naming a file (ends in "/" or "."). A safe key has only relative segments that cannot climb,
    // so folder / key always stays below the folder.
    static std::optional<std::string> Check(std::string_view key);
    static bool IsSafe(std::string_view key) { return !Check(key); }

    // folder / key, or UnsafeKeyError naming the key with the reason Check gives.
    static std::filesystem::path Resolve(const std::filesystem::path& folder, std::string_view key);

    // The message of a refusal: "refused content key "<key>": <reason>".
    static std::string RefusalMessage(std::string_view key, std::string_view reason);

    // The key as it appears in messages: quoted, control characters as \xNN.
    static std::string Quote(std::string_view key);
};

}  // namespace loaders
