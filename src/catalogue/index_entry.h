#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/content_kind.h"
#include "localization/language_id.h"

namespace catalogue {

// One language's name of an item as the index gives it; the text is a view into the index's
// KeyStorage, like the keys.
struct IndexName {
    localization::LanguageId Language = localization::LanguageId::English;
    std::string_view Item;

    bool operator==(const IndexName&) const = default;
};

// The optional members of one index entry. Older apps ignore them, and an index without them
// works everywhere: every field then keeps its default.
struct IndexEntry {
    ContentKind Kind = ContentKind::None;
    // The same list as the item's name file, so that search needs no name file; empty when the
    // entry has none.
    std::vector<IndexName> Names;
    // Seconds since 1970-01-01 00:00 UTC; a date without a time is its midnight UTC, a time
    // without an offset is taken as UTC.
    std::optional<int64_t> Updated;
    // The item file's size in bytes and its SHA-256 (64 lower-case hex digits, a view into the
    // index's KeyStorage).
    std::optional<uint64_t> AddonSize;
    std::optional<std::string_view> AddonSha256;
    // The SHA-256 of the small files ("AddonNameFileSha256", "DescriptionSha256",
    // "PreviewImageSha256", "ImageSha256s"), by place: NameHash, DescriptionHash, PreviewHash,
    // then FirstImageHash + i for screenshot i; an empty view where the index gives none. Empty
    // when the entry gives none at all: one list rather than four members keeps the entries of
    // an index without them as small as before.
    enum HashPlace : uint32_t {
        NameHash = 0,
        DescriptionHash = 1,
        PreviewHash = 2,
        FirstImageHash = 3
    };
    std::vector<std::string_view> FileSha256s;

    // The hash at a place; empty when none is given.
    std::string_view FileSha256At(uint32_t place) const {
        return place < FileSha256s.size() ? FileSha256s[place] : std::string_view();
    }

    bool operator==(const IndexEntry&) const = default;
};

}  // namespace catalogue
