#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localization/localized_string.h"

namespace ads::native {

// Cuts a long text given in several languages into parts, so that native ads can sit between
// them. Lengths and indices count UTF-16 code units (one per code point below U+10000, two
// above), as the content's authors measure their texts; our texts stay UTF-8 and every cut
// falls right after a line break, so no UTF-8 sequence is ever split.
class TextSplitterForNativeAd {
public:
    using Parts = std::vector<std::vector<localization::LocalizedString>>;

    // One part holding the list itself unless the list is not empty and every text is at
    // least 2 × minIndexToStartSplit long. Otherwise n = (shortest length ÷ minimum, rounded
    // down) parts; part i holds piece i of each text with that text's language, and a text cut
    // into fewer pieces is missing from the later parts. std::invalid_argument for a minimum
    // that is not positive.
    static Parts Split(const std::vector<localization::LocalizedString>& textToSplit,
                       int32_t minIndexToStartSplit);

    // The text's length in UTF-16 code units; a byte that starts no valid UTF-8 sequence
    // counts as one.
    static size_t Utf16Length(std::string_view text);

private:
    // Over the texts' UTF-16 lengths, in list order.
    static bool CanBeSplitted(const std::vector<size_t>& lengths, int32_t minIndexToStartSplit);
    static size_t GetIndexOfShortestText(const std::vector<size_t>& lengths);
    static Parts SplitLocalizedString(const std::vector<localization::LocalizedString>& textToSplit,
                                      size_t countOfSplit);
    static std::vector<std::string> SplitString(std::string_view textToSplit, size_t countOfSplit);
};

}  // namespace ads::native
