#pragma once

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
class ContentFileParser {
public:
    // A UTF-8 byte-order mark at the start is skipped.
    static AddonName ParseAddonName(std::string_view json);
    static AddonTextFill ParseAddonTextFill(std::string_view json);
};

}  // namespace catalogue
