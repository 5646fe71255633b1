/*
 * Grades how well one query word fits one term, trying the grades from best to worst so that the
 * first hit is the answer. Prefixes and substrings are compared as UTF-8 bytes, typos as code
 * points, because one mistyped letter may be several bytes.
 */
#include "catalogue/search_word_match.h"

#include <utility>

namespace catalogue {

// _letters reads _word after the move, so _word must stay declared before it.
SearchWordMatch::SearchWordMatch(std::string word)
    : _word(std::move(word)), _letters(Letters(_word)) {}

WordMatch SearchWordMatch::Match(std::string_view term, std::u32string_view termLetters) const {
    if (term.size() >= _word.size() && term.compare(0, _word.size(), _word) == 0) {
        return term.size() == _word.size() ? WordMatch::Exact : WordMatch::Prefix;
    }
    const size_t letters = _letters.size();
    const bool isTypoLong = letters >= MinTypoLetters;
    const size_t termSize = termLetters.size();
    // The length test spares most of the work: a word of 7 letters is compared only with terms of
    // 6 to 8.
    if (isTypoLong && termSize + 1 >= letters && termSize <= letters + 1 &&
        IsWithinOneEdit(_letters, termLetters)) {
        return WordMatch::Typo;
    }
    if (letters >= MinSubstringLetters && term.find(_word) != std::string_view::npos) {
        return WordMatch::Substring;
    }
    if (isTypoLong) {
        // A word still being typed: its letters against the term's first letters, one edit
        // apart, the term going on beyond them.
        for (size_t length = letters - 1; length <= letters + 1; ++length) {
            // For "samure" the lengths are 5, 6 and 7; against "samurai" the first, "samur", is
            // already one deletion away.
            if (length < termSize && IsWithinOneEdit(_letters, termLetters.substr(0, length))) {
                return WordMatch::TypoPrefix;
            }
        }
    }
    return WordMatch::None;
}

bool SearchWordMatch::IsWithinOneEdit(std::u32string_view a, std::u32string_view b) {
    // With `a` the longer one, insertion and deletion are a single case.
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (a.size() - b.size() > 1) {
        return false;
    }
    size_t i = 0;
    while (i < b.size() && a[i] == b[i]) {
        ++i;
    }
    if (i == b.size()) {
        return true;  // equal, or one letter more at the end
    }
    // "samurai" and "samrai" part at i = 3; skipping the "u" leaves "rai" in both.
    if (a.size() != b.size()) {
        return a.substr(i + 1) == b.substr(i);  // a letter inserted
    }
    if (a.substr(i + 1) == b.substr(i + 1)) {
        return true;  // a letter replaced
    }
    // "samurai" and "samruai" part at i = 3, where "ur" faces "ru" and "ai" follows in both. The
    // bound on i + 1 also keeps substr(i + 2) in range.
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
           a.substr(i + 2) == b.substr(i + 2);  // neighbours swapped
}

std::u32string SearchWordMatch::Letters(std::string_view utf8) {
    std::u32string letters;
    letters.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence's length and the letter's top bits, and each further
        // byte adds six: D0 B6 gives 0x10, then 0x436.
        size_t count = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t letter = count == 1   ? lead
                          : count == 2 ? lead & 0x1F
                          : count == 3 ? lead & 0x0F
                                       : lead & 0x07;
        for (size_t k = 1; k < count && i + k < utf8.size(); ++k) {
            letter = (letter << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        letters.push_back(letter);
        i += count;
    }
    return letters;
}

}  // namespace catalogue
