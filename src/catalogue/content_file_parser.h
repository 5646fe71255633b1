#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/addon_name.h"
#include "catalogue/addon_text_fill.h"

namespace catalogue {

// Reads the item files of the content server (UTF-8 JSON):
//   name file         {"Name": [{"Language": 10, "Item": "…"}, …]}
//   description file  {"Description": [{"Language": 10, "Item": "…"}, …], "Versions": "…"}
// The whole document is validated first (simdjson's DOM parser, which also checks UTF-8).
// Member names match in any ASCII letter case, a member given twice keeps its last value,
// unknown members are ignored, and a missing or null member leaves its field empty (none).
// Everything else is a ContentFileParseError that names the place: a root that is not an
// object, a list that is not an array, an entry that is not an object, an entry without
// "Language", a language that is not one of LanguageId's numbers or is named twice in one
// list, an "Item" or "Versions" that is not a string.
// A text longer than its limit below is cut there and ends with "…": a label is drawn into one
// picture of its whole height, and a description of megabytes would take gigabytes and minutes.
class ContentFileParser {
public:
    // Limits in characters (code points); the longest sample description has about 2,500.
    static constexpr size_t MaxNameCharacters = 200;
    static constexpr size_t MaxDescriptionCharacters = 16384;
    static constexpr size_t MaxVersionsCharacters = 200;
    // The most a name or description file may hold; a larger one is refused before it is read.
    static constexpr uintmax_t MaxFileBytes = 1 << 20;

    // A UTF-8 byte-order mark at the start is skipped.
    static AddonName ParseAddonName(std::string_view json);
    static AddonTextFill ParseAddonTextFill(std::string_view json);
};

}  // namespace catalogue
