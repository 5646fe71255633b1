#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace catalogue {

// How well one folded word of a name answers one folded word of a query. Higher is better;
// None means no match. Typo rules need a query word of at least MinTypoLetters letters.
enum class WordMatch : uint8_t {
    None = 0,
    TypoPrefix = 1,  // a beginning of the word is one edit away: "samure" → "samurai"
    Substring = 2,   // inside the word, three letters or more: "murai" → "samurai"
    Typo = 3,        // the whole word is one edit away: "samurei" → "samurai"
    Prefix = 4,      // "samu" → "samurai"
    Exact = 5,
};

// One query word, kept in both spellings so that each comparison needs no decoding.
class SearchWordMatch {
public:
    static constexpr size_t MinTypoLetters = 5;
    static constexpr size_t MinSubstringLetters = 3;

    explicit SearchWordMatch(std::string word);

    const std::string& Word() const { return _word; }
    WordMatch Match(std::string_view term, std::u32string_view termLetters) const;

    // One substitution, insertion, deletion or swap of neighbours (Damerau–Levenshtein,
    // optimal string alignment) turns a into b, or they are equal.
    static bool IsWithinOneEdit(std::u32string_view a, std::u32string_view b);
    // The UTF-8 text's code points (the tokenizer's output is valid UTF-8).
    static std::u32string Letters(std::string_view utf8);

private:
    std::string _word;
    std::u32string _letters;
};

}  // namespace catalogue
