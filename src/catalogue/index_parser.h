#pragma once

#include <string>
#include <vector>

#include "catalogue/addon_page_data_keys.h"

namespace catalogue {

// Reads the catalogue index: one JSON array of entries with the five members of
// AddonPageDataKeys. The whole document is validated first (simdjson's DOM parser), so a syntax
// error anywhere, also inside a member we skip, refuses the index. Member names match in any
// ASCII letter case; unknown members are ignored; null or a missing string member leaves the
// field none; a missing or null "ImageKeys" gives an empty screenshot list and one error entry
// in the log naming the entry; any other type or a non-string screenshot key is an
// IndexParseError that names the entry and member.
class IndexParser {
public:
    // A UTF-8 byte-order mark at the start is skipped. The text is copied only when its
    // capacity leaves no room for the parser's padding.
    static std::vector<AddonPageDataKeys> Parse(const std::string& json);
};

}  // namespace catalogue
