#include "ads/native/text_splitter_for_native_ad.h"

#include <stdexcept>

namespace ads::native {

namespace {

using localization::LocalizedString;

// Walks a UTF-8 text code point by code point, counting UTF-16 code units on the way.
class Utf16Cursor {
public:
    explicit Utf16Cursor(std::string_view text) : _text(text) {}

    size_t Byte() const { return _byte; }
    size_t Unit() const { return _unit; }
    bool IsAtEnd() const { return _byte >= _text.size(); }

    // To the first code point that starts at or after this code unit index.
    void AdvanceToUnit(size_t unit) {
        while (!IsAtEnd() && _unit < unit) {
            Step();
        }
    }
    // To this byte, which must start a code point at or after the cursor.
    void AdvanceToByte(size_t byte) {
        while (!IsAtEnd() && _byte < byte) {
            Step();
        }
    }

private:
    void Step() {
        if (static_cast<unsigned char>(_text[_byte]) < 0x80) {
            ++_unit;  // most of every text is ASCII
            ++_byte;
            return;
        }
        size_t length = SequenceLength();
        _unit += length == 4 ? 2 : 1;
        _byte += length;
    }

    // The length of the valid UTF-8 sequence at the cursor, or 1 for a stray byte.
    size_t SequenceLength() const {
        auto lead = static_cast<unsigned char>(_text[_byte]);
        size_t length = lead < 0x80                    ? 1
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                        : lead >= 0xE0                 ? 3
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                                                       : 1;
        if (length == 1 || _byte + length > _text.size()) {
            return 1;
        }
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(_text[_byte + i]) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return length;
    }

    std::string_view _text;
    size_t _byte = 0;
    size_t _unit = 0;
};

}  // namespace

size_t TextSplitterForNativeAd::Utf16Length(std::string_view text) {
    Utf16Cursor cursor(text);
    cursor.AdvanceToByte(text.size());
    return cursor.Unit();
}

TextSplitterForNativeAd::Parts TextSplitterForNativeAd::Split(
    const std::vector<LocalizedString>& textToSplit, int32_t minIndexToStartSplit) {
    if (minIndexToStartSplit <= 0) {
        throw std::invalid_argument("The minimum length to split at must be positive, not " +
                                    std::to_string(minIndexToStartSplit));
    }
    // Measured once: each measure walks the whole text.
    std::vector<size_t> lengths;
    lengths.reserve(textToSplit.size());
    for (const LocalizedString& text : textToSplit) {
        lengths.push_back(Utf16Length(text.Item));
    }
    if (!CanBeSplitted(lengths, minIndexToStartSplit)) {
        return {textToSplit};
    }
    // At least 2, as every text is at least twice the minimum.
    size_t countOfSplit =
        lengths[GetIndexOfShortestText(lengths)] / static_cast<size_t>(minIndexToStartSplit);
    return SplitLocalizedString(textToSplit, countOfSplit);
}

bool TextSplitterForNativeAd::CanBeSplitted(const std::vector<size_t>& lengths,
                                            int32_t minIndexToStartSplit) {
    if (lengths.empty()) {
        return false;
    }
    auto needed = 2 * static_cast<size_t>(minIndexToStartSplit);
    for (size_t length : lengths) {
        if (length < needed) {
            return false;
        }
    }
    return true;
}

size_t TextSplitterForNativeAd::GetIndexOfShortestText(const std::vector<size_t>& lengths) {
    size_t shortest = 0;  // the first of equal lengths
    for (size_t i = 1; i < lengths.size(); ++i) {
        if (lengths[i] < lengths[shortest]) {
            shortest = i;
        }
    }
    return shortest;
}

TextSplitterForNativeAd::Parts TextSplitterForNativeAd::SplitLocalizedString(
    const std::vector<LocalizedString>& textToSplit, size_t countOfSplit) {
    Parts parts(countOfSplit);
    for (const LocalizedString& entry : textToSplit) {
        std::vector<std::string> pieces = SplitString(entry.Item, countOfSplit);
        for (size_t i = 0; i < pieces.size() && i < parts.size(); ++i) {
            parts[i].emplace_back(entry.Language, std::move(pieces[i]));
        }
    }
    return parts;
}

// From each step's position, the cut goes right after the first line break at or after it;
// the next step counts from there. Without a line break the rest stays in one piece.
std::vector<std::string> TextSplitterForNativeAd::SplitString(std::string_view textToSplit,
                                                              size_t countOfSplit) {
    size_t length = Utf16Length(textToSplit);
    size_t step = length / countOfSplit;
    std::vector<std::string> pieces;
    Utf16Cursor cursor(textToSplit);
    size_t start = 0;
    size_t position = step;
    while (position < length) {
        cursor.AdvanceToUnit(position);
        size_t lineBreak = textToSplit.find('\n', cursor.Byte());
        if (lineBreak == std::string_view::npos) {
            break;  // none later either
        }
        pieces.emplace_back(textToSplit.substr(start, lineBreak + 1 - start));
        start = lineBreak + 1;
        cursor.AdvanceToByte(start);
        position = cursor.Unit() + step;
    }
    pieces.emplace_back(textToSplit.substr(start));
    return pieces;
}

}  // namespace ads::native
