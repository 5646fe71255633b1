/*
 * Borrows FTS5's own unicode61 tokenizer from a connection and runs it on plain strings, without a
 * table. The constructor finds the tokenizer's functions and makes one instance, which the
 * destructor deletes; each Tokenize call then passes the text through it, and Collect receives the
 * words one by one.
 */
#include "catalogue/search_tokenizer.h"

#include <sqlite3.h>

#include <stdexcept>

namespace catalogue {

namespace {

// FTS5 hands out its API through a pointer bound to this query (the documented way).
fts5_api* FindApi(sqlite3* database) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("SQLite has no FTS5: ") + sqlite3_errmsg(database));
    }
    sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    // The row itself is of no interest: the call's effect is to write `api` through the bound
    // pointer, so the null check below tells whether it worked.
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (api == nullptr) {
        throw std::runtime_error("SQLite's FTS5 gave no API");
    }
    return api;
}

struct Collector {
    std::vector<std::string>* Words;
};

// The token is not null-terminated and belongs to the tokenizer, hence the copy by size. Returning
// SQLITE_OK lets the tokenizer go on to the next word.
int Collect(void* context, int, const char* token, int size, int, int) {
    static_cast<Collector*>(context)->Words->emplace_back(token, static_cast<size_t>(size));
    return SQLITE_OK;
}

}  // namespace

SearchTokenizer::SearchTokenizer(sqlite3* database) {
    fts5_api* api = FindApi(database);
    void* userData = nullptr;
    if (api->xFindTokenizer(api, "unicode61", &userData, &_methods) != SQLITE_OK) {
        throw std::runtime_error("SQLite's FTS5 has no unicode61 tokenizer");
    }
    // Name and value are separate entries, so the count passed to xCreate is 2.
    const char* arguments[] = {"remove_diacritics", "2"};
    if (_methods.xCreate(userData, arguments, 2, &_tokenizer) != SQLITE_OK) {
        throw std::runtime_error("SQLite's unicode61 tokenizer could not be made");
    }
}

SearchTokenizer::~SearchTokenizer() {
    if (_tokenizer != nullptr) {
        _methods.xDelete(_tokenizer);
    }
}

void SearchTokenizer::Tokenize(std::string_view text, std::vector<std::string>& words) {
    if (text.empty()) {
        return;
    }
    Collector collector{&words};
    _methods.xTokenize(_tokenizer, &collector, FTS5_TOKENIZE_DOCUMENT, text.data(),
                       static_cast<int>(text.size()), Collect);
}

std::vector<std::string> SearchTokenizer::Tokenize(std::string_view text) {
    std::vector<std::string> words;
    Tokenize(text, words);
    return words;
}

}  // namespace catalogue
