#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// SQLite FTS5's "unicode61" tokenizer with remove_diacritics 2, called directly: words split at
// anything but letters and digits, Unicode case folded (Cyrillic included), accents removed.
// The search index folds names and queries with this very tokenizer, so every word it holds
// is spelt exactly as the full-text table spells its terms. Not thread-safe.
class SearchTokenizer {
public:
    // The connection must outlive the tokenizer. std::runtime_error when FTS5 is missing.
    explicit SearchTokenizer(sqlite3* database);
    ~SearchTokenizer();
    SearchTokenizer(const SearchTokenizer&) = delete;
    SearchTokenizer& operator=(const SearchTokenizer&) = delete;

    // The folded words of the text, in order; appended to `words`.
    void Tokenize(std::string_view text, std::vector<std::string>& words);
    std::vector<std::string> Tokenize(std::string_view text);

private:
    fts5_tokenizer _methods{};
    Fts5Tokenizer* _tokenizer = nullptr;
};

}  // namespace catalogue
