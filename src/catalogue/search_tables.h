#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/cancellation_token.h"

struct sqlite3;

namespace catalogue {

// The search's tables in the cache database, all named "search_…": a contentless FTS5 table of
// one row per item (its names, unicode61 with remove_diacritics 2, prefix indexes of 1 to 3
// characters, no positions) and a fingerprint of what the rows were made from. It only finds
// candidates; the search index ranks them. The connection is borrowed and used by one thread
// at a time.
class SearchTables {
public:
    explicit SearchTables(sqlite3* database);

    // True when the rows were made from exactly this fingerprint (and so need no rebuild).
    bool IsCurrent(uint64_t fingerprint) const;
    // Replaces every row, row i (from 0) holding rows[i], in one transaction; std::runtime_error
    // when SQLite fails (the transaction is rolled back).
    void Rebuild(const std::vector<std::string>& rows, uint64_t fingerprint,
                 const engine::core::CancellationToken& token);
    // The rows that an FTS5 expression matches, in row order; OperationCanceledError when the
    // token is cancelled midway, std::runtime_error when SQLite fails.
    std::vector<uint32_t> Match(const std::string& expression,
                                const engine::core::CancellationToken& token) const;

private:
    void Execute(const char* sql) const;

    sqlite3* _database;
};

}  // namespace catalogue
