#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/addon_page_data_keys.h"

namespace catalogue {

// Reads the catalogue index: one JSON array of entries with the five members of
// AddonPageDataKeys. The whole document is validated first (simdjson's DOM parser), so a syntax
// error anywhere, also inside a member we skip, refuses the index (an IndexParseError), as does
// a document that is not an array. Member names match in any ASCII letter case; unknown members
// are ignored; null or a missing string member leaves the field none; a missing or null
// "ImageKeys" gives an empty screenshot list and one error entry in the log naming the entry.
// An entry that is not an object, or has a member of another type (a non-string screenshot key
// included), is left out with one error entry naming the entry and member; the others are kept.
// A screenshot key named twice in one entry is kept once, at its first place. The optional
// members (AddonPageDataKeys::Optional) are IndexEntryReader's: a wrong one costs only itself.
class IndexParser {
public:
    // A UTF-8 byte-order mark at the start is skipped. The text is copied only when its
    // capacity leaves no room for the parser's padding.
    static std::vector<AddonPageDataKeys> Parse(const std::string& json);
    // The same entries in the order ListShuffle::Shuffle gives them with Random(seed). Each
    // entry is read straight into its shuffled place: no second pass over a large index. The
    // text is let go as soon as the document is read, before the entries are.
    static std::vector<AddonPageDataKeys> ParseShuffled(std::string json, uint32_t seed);
    // The same for text that the caller holds: readable (and zero) for SIMDJSON_PADDING bytes
    // past its end when `isPadded`. `release`, when given, is called once the document is read
    // (from another thread, perhaps) so that the caller can let the text go; the text is not
    // touched after that.
    static std::vector<AddonPageDataKeys> ParseShuffled(std::string_view json, bool isPadded,
                                                        uint32_t seed,
                                                        std::function<void()> release);
};

}  // namespace catalogue
