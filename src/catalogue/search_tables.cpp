/*
 * Keeps the full-text rows in SQLite and tells whether they still fit the caller's data. A caller
 * asks IsCurrent with a fingerprint, calls Rebuild when the answer is false, and can then use
 * Match, whose results are positions in the vector that Rebuild was given. The fingerprint is
 * committed in the same transaction as the rows, so finding it means that the rows are complete.
 * Rebuild and Match turn SQLite failures into exceptions through Fail.
 */
#include "catalogue/search_tables.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace catalogue {

namespace {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// sqlite3_errmsg describes the connection's latest call, so this has to run before any other call
// on the database.
[[noreturn]] void Fail(sqlite3* database, const std::string& what) {
    throw std::runtime_error("search tables: " + what + ": " + sqlite3_errmsg(database));
}

Statement Prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        Fail(database, sql);
    }
    return Statement(statement);
}

// With content='' the table can give back a rowid but not the names, and with detail=none it
// cannot answer phrase or NEAR queries. The tokenizer options must stay equal to those in
// SearchTokenizer, or the two spell words differently.
constexpr const char* CreateNames =
    "CREATE VIRTUAL TABLE search_names USING fts5(names, content='', detail=none, "
    "prefix='1 2 3', tokenize='unicode61 remove_diacritics 2')";

}  // namespace

SearchTables::SearchTables(sqlite3* database) : _database(database) {
    Execute("CREATE TABLE IF NOT EXISTS search_meta(key TEXT PRIMARY KEY NOT NULL, value)");
}

void SearchTables::Execute(const char* sql) const {
    if (sqlite3_exec(_database, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(_database, sql);
    }
}

bool SearchTables::IsCurrent(uint64_t fingerprint) const {
    Statement exists = Prepare(
        _database, "SELECT 1 FROM sqlite_schema WHERE name = 'search_names' AND type = 'table'");
    if (sqlite3_step(exists.get()) != SQLITE_ROW) {
        return false;
    }
    Statement read = Prepare(_database, "SELECT value FROM search_meta WHERE key = 'fingerprint'");
    if (sqlite3_step(read.get()) != SQLITE_ROW) {
        return false;
    }
    // The value is stored as a signed integer; the casts keep all 64 bits, so a fingerprint of
    // 2^64 - 1 is stored as -1 and still compares equal.
    return static_cast<uint64_t>(sqlite3_column_int64(read.get(), 0)) == fingerprint;
}

void SearchTables::Rebuild(const std::vector<std::string>& rows, uint64_t fingerprint,
                           const engine::core::CancellationToken& token) {
    // Stands outside the try: if BEGIN fails, there is no transaction of this call to roll back.
    Execute("BEGIN");
    try {
        Execute("DELETE FROM search_meta WHERE key = 'fingerprint'");
        Execute("DROP TABLE IF EXISTS search_names");
        Execute(CreateNames);
        Statement insert =
            Prepare(_database, "INSERT INTO search_names(rowid, names) VALUES(?1, ?2)");
        for (size_t i = 0; i < rows.size(); ++i) {
            // True for rows 0, 1024, 2048 and so on, so a token cancelled beforehand stops the
            // work before the first insert. The exception takes the rollback path below.
            if ((i & 1023) == 0) {
                token.ThrowIfCancellationRequested();
            }
            sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(i));
            // SQLITE_STATIC makes no copy; the string has to stay unchanged until the step is
            // done, which `rows` ensures.
            sqlite3_bind_text(insert.get(), 2, rows[i].data(), static_cast<int>(rows[i].size()),
                              SQLITE_STATIC);
            if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                Fail(_database, "insert");
            }
            sqlite3_reset(insert.get());
        }
        Statement mark = Prepare(
            _database, "INSERT OR REPLACE INTO search_meta(key, value) VALUES('fingerprint', ?1)");
        sqlite3_bind_int64(mark.get(), 1, static_cast<sqlite3_int64>(fingerprint));
        if (sqlite3_step(mark.get()) != SQLITE_DONE) {
            Fail(_database, "fingerprint");
        }
        Execute("COMMIT");
    } catch (...) {
        // The result is ignored so that the first error is the one rethrown. Unwinding has already
        // finalized the statements made inside the try.
        sqlite3_exec(_database, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<uint32_t> SearchTables::Match(const std::string& expression,
                                          const engine::core::CancellationToken& token) const {
    Statement select =
        Prepare(_database, "SELECT rowid FROM search_names WHERE search_names MATCH ?1");
    sqlite3_bind_text(select.get(), 1, expression.data(), static_cast<int>(expression.size()),
                      SQLITE_STATIC);
    std::vector<uint32_t> rows;
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        if ((rows.size() & 255) == 0) {
            token.ThrowIfCancellationRequested();
        }
        rows.push_back(static_cast<uint32_t>(sqlite3_column_int64(select.get(), 0)));
    }
    // The expression is a bound value, so a syntax error in it shows up here, from the step, and
    // not in Prepare.
    if (code != SQLITE_DONE) {
        Fail(_database, "match");
    }
    return rows;
}

}  // namespace catalogue
