#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::bucket_writer {

// One language's text of a name or description file: {"Language": 10, "Item": "…"}.
struct LocalizedItem {
    int language = 10;
    std::string item;

    bool operator==(const LocalizedItem&) const = default;
};

// One entry of the catalogue index: the five keys every app reads, and the optional members
// that older apps ignore. An optional member that is none (or an empty Names) is left out.
struct BucketEntry {
    std::string nameKey;
    std::string descriptionKey;
    std::string previewKey;
    std::vector<std::string> imageKeys;
    std::string addonKey;

    std::optional<std::string> kind;     // "addon", "world", "skin" or "shader"
    std::vector<LocalizedItem> names;    // the name file's list, for searching without fetching it
    std::optional<std::string> updated;  // ISO 8601 date or date-time
    std::optional<std::uint64_t> addonSize;
    std::optional<std::string> addonSha256;  // 64 lowercase hex digits
    // The SHA-256 of the name, description and picture files, so that a client holding a
    // signed index can check every file it fetches. imageSha256s is empty or one per image key.
    std::optional<std::string> nameSha256;
    std::optional<std::string> descriptionSha256;
    std::optional<std::string> previewSha256;
    std::vector<std::string> imageSha256s;

    // Every key of the entry, in index order.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys = {nameKey, descriptionKey, previewKey};
        keys.insert(keys.end(), imageKeys.begin(), imageKeys.end());
        keys.push_back(addonKey);
        return keys;
    }
};

}  // namespace tools::bucket_writer
