#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/index_entry.h"
#include "catalogue/key_storage.h"

namespace catalogue {

// Reads the optional members of an index entry ("Kind", "Names", "Updated", "AddonSize",
// "AddonSha256", "AddonNameFileSha256", "DescriptionSha256", "PreviewImageSha256",
// "ImageSha256s"; names in any ASCII letter case; null is the same as leaving a member out, also
// for one screenshot's hash).
// A member of the wrong type or shape is dropped with one error entry in the log naming the
// entry and member, and the entry is kept: an older app ignores these members altogether, so
// the item stays as reachable as it is there.
class IndexEntryReader {
public:
    // False when `name` is none of the optional members (the caller reads it or ignores it).
    // The error entry goes to `deferred` instead of the log when that is given, for a caller
    // that writes them later in the index's order.
    static bool ReadMember(size_t entry, std::string_view name, simdjson::dom::element value,
                           KeyStorage& storage, IndexEntry& read,
                           std::vector<std::string>* deferred = nullptr);

    // An ISO 8601 date ("2026-03-01") or date-time ("2026-03-01T12:30", with seconds, a
    // fraction, "Z" or an offset such as "+03:00"), as seconds since 1970-01-01 UTC; none for
    // anything else.
    static std::optional<int64_t> ParseIsoDate(std::string_view text);
};

}  // namespace catalogue
