/*
 * Answers the loaders' questions about cached objects by running one short SQL statement per
 * question. A lookup or single-row write prepares a Statement, binds its values, steps it and lets
 * the scope finalize it; a failed prepare is logged and the caller gets the empty answer. Store
 * and MarkRevalidated stamp rows with the number from IndexGeneration, which
 * AdvanceIndexGeneration raises, so a row with a lower number is due a revalidation. Forget and
 * StoreUsage put their many rows between BEGIN and COMMIT. For keeps one database open at a time.
 */
#include "loaders/cache_database.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"

namespace loaders {

namespace {

// IF NOT EXISTS lets the text run against a file that already has its tables and keeps their rows.
// For the same reason a column added here does not reach a table that already exists. WITHOUT
// ROWID stores each row in the key's own tree, so a lookup by key needs no second index.
constexpr const char* Schema =
    "CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS validators("
    " key TEXT PRIMARY KEY,"
    " etag TEXT NOT NULL DEFAULT '',"
    " last_modified TEXT NOT NULL DEFAULT '',"
    " content_length INTEGER,"
    " seen_in_index INTEGER NOT NULL DEFAULT 0,"
    " revalidated_at INTEGER NOT NULL DEFAULT 0"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS parts("
    " key TEXT PRIMARY KEY,"
    " etag TEXT NOT NULL DEFAULT '',"
    " last_modified TEXT NOT NULL DEFAULT '',"
    " kept_at INTEGER NOT NULL DEFAULT 0"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS usage("
    " key TEXT PRIMARY KEY,"
    " bytes INTEGER NOT NULL,"
    " last_used INTEGER NOT NULL"
    ") WITHOUT ROWID;";

// Wall clock time, so that stamps compare across runs; it can go back when the system clock is
// set.
int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A prepared statement that finalizes itself.
class Statement {
public:
    // A failed prepare throws nothing and leaves the statement null, so callers ask IsValid before
    // they bind. The length -1 reads the SQL up to its terminating zero.
    Statement(sqlite3* database, const char* sql) {
        if (sqlite3_prepare_v2(database, sql, -1, &_statement, nullptr) != SQLITE_OK) {
            _statement = nullptr;
        }
    }
    // Finalizing null does nothing, so this also holds after a failed prepare.
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return _statement != nullptr; }
    sqlite3_stmt* Get() const { return _statement; }
    // Parameters count from 1, while the columns read by Text count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the text, so the string may go before Step.
    void Bind(int at, const std::string& text) {
        sqlite3_bind_text(_statement, at, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int at, int64_t value) { sqlite3_bind_int64(_statement, at, value); }
    void BindNull(int at) { sqlite3_bind_null(_statement, at); }
    int Step() { return sqlite3_step(_statement); }
    // A NULL column reads as an empty string. The text is copied because SQLite's pointer ends
    // with the next step or the finalize.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(_statement, column);
        return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

}  // namespace

// "cache/content" gives "cache/cache.sqlite3". The folder must come without a trailing separator:
// parent_path of "cache/content/" is "cache/content", which would put the database inside it.
std::filesystem::path CacheDatabase::PathFor(const std::filesystem::path& contentFolder) {
    return contentFolder.parent_path() / FileName;
}

// The reference lasts until a call with another folder, so ask again rather than keep it. Folders
// are compared as written, not by what they resolve to.
CacheDatabase& CacheDatabase::For(const std::filesystem::path& contentFolder) {
    static std::unique_ptr<CacheDatabase> open;
    const std::filesystem::path path = PathFor(contentFolder);
    if (!open || open->_path != path) {
        // Closed before the next one is made; the assignment alone would have both open for a
        // moment. If the constructor throws, the slot stays empty and the next call tries again.
        open.reset();
        open = std::make_unique<CacheDatabase>(path);
    }
    return *open;
}

// Synchronous NORMAL: a power cut may lose the latest rows, which costs a download.
CacheDatabase::CacheDatabase(const std::filesystem::path& path)
    : _path(path), _database(path, {"The cache database", "NORMAL", Schema, true}) {}

CacheDatabase::~CacheDatabase() = default;

// SQLite keeps only the message of the latest call on the connection, so log before running
// anything else on it.
void CacheDatabase::LogFailure(const char* what) {
    engine::core::Log::Info(std::string("The cache database could not ") + what + ": " +
                            sqlite3_errmsg(_database.Handle()));
}

// Takes several statements separated by semicolons and stops at the first that fails. Nothing is
// bound, so values belong in a Statement.
bool CacheDatabase::Execute(const char* sql) {
    if (sqlite3_exec(_database.Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("run a statement");
        return false;
    }
    return true;
}

// An unknown key and a failed read give the same answer, nullopt, and the object then counts as
// unknown.
std::optional<CacheDatabase::Record> CacheDatabase::Find(const std::string& key) {
    Statement select(_database.Handle(),
                     "SELECT etag, last_modified, content_length, seen_in_index, revalidated_at "
                     "FROM validators WHERE key = ?");
    if (!select.IsValid()) {
        LogFailure("read validators");
        return std::nullopt;
    }
    select.Bind(1, key);
    if (select.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    Record record;
    record.validators.etag = select.Text(0);
    record.validators.lastModified = select.Text(1);
    // Reading NULL as an integer gives 0, so the type is asked first: no length sent must stay
    // apart from a length of 0.
    if (sqlite3_column_type(select.Get(), 2) != SQLITE_NULL) {
        record.validators.contentLength = sqlite3_column_int64(select.Get(), 2);
    }
    record.seenInIndex = sqlite3_column_int64(select.Get(), 3);
    record.revalidatedAt = sqlite3_column_int64(select.Get(), 4);
    return record;
}

// Replaces the whole row of a known key. A length that was not sent overwrites an earlier one with
// NULL, so validators of two answers never mix.
void CacheDatabase::Store(const std::string& key, const Validators& validators) {
    const int64_t generation = IndexGeneration();
    Statement upsert(_database.Handle(),
                     "INSERT INTO validators(key, etag, last_modified, content_length, "
                     "seen_in_index, revalidated_at) VALUES(?, ?, ?, ?, ?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET etag = excluded.etag, "
                     "last_modified = excluded.last_modified, "
                     "content_length = excluded.content_length, "
                     "seen_in_index = excluded.seen_in_index, "
                     "revalidated_at = excluded.revalidated_at");
    if (!upsert.IsValid()) {
        LogFailure("store validators");
        return;
    }
    upsert.Bind(1, key);
    upsert.Bind(2, validators.etag);
    upsert.Bind(3, validators.lastModified);
    if (validators.contentLength) {
        upsert.Bind(4, *validators.contentLength);
    } else {
        upsert.BindNull(4);
    }
    upsert.Bind(5, generation);
    upsert.Bind(6, NowSeconds());
    if (upsert.Step() != SQLITE_DONE) {
        LogFailure("store validators");
    }
}

// Touches the two stamps only: at generation 7, a row last seen at 6 becomes 7 and keeps its etag.
// A key without a row stays without one, and that is no failure.
void CacheDatabase::MarkRevalidated(const std::string& key) {
    const int64_t generation = IndexGeneration();
    Statement update(_database.Handle(),
                     "UPDATE validators SET seen_in_index = ?, revalidated_at = ? WHERE key = ?");
    if (!update.IsValid()) {
        LogFailure("mark a revalidation");
        return;
    }
    update.Bind(1, generation);
    update.Bind(2, NowSeconds());
    update.Bind(3, key);
    if (update.Step() != SQLITE_DONE) {
        LogFailure("mark a revalidation");
    }
}

void CacheDatabase::Forget(const std::vector<std::string>& keys) {
    if (keys.empty()) {
        return;
    }
    // One transaction for the whole list, so SQLite commits once and not once per key.
    Execute("BEGIN");
    {
        Statement remove(_database.Handle(), "DELETE FROM validators WHERE key = ?");
        if (!remove.IsValid()) {
            LogFailure("forget validators");
        } else {
            for (const auto& key : keys) {
                remove.Bind(1, key);
                remove.Step();
                // A stepped statement refuses new bindings until it is reset.
                sqlite3_reset(remove.Get());
            }
        }
    }
    // Also runs when the prepare failed; a transaction left open would make the next BEGIN fail.
    Execute("COMMIT");
}

// The table has no length column, so contentLength is not filled in here.
std::optional<Validators> CacheDatabase::FindPart(const std::string& key) {
    Statement select(_database.Handle(), "SELECT etag, last_modified FROM parts WHERE key = ?");
    if (!select.IsValid()) {
        LogFailure("read a kept part");
        return std::nullopt;
    }
    select.Bind(1, key);
    if (select.Step() != SQLITE_ROW) {
        return std::nullopt;
    }
    Validators validators;
    validators.etag = select.Text(0);
    validators.lastModified = select.Text(1);
    return validators;
}

// A second cut of the same object replaces the row, its time included.
void CacheDatabase::StorePart(const std::string& key, const Validators& validators) {
    Statement upsert(_database.Handle(),
                     "INSERT INTO parts(key, etag, last_modified, kept_at) VALUES(?, ?, ?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET etag = excluded.etag, "
                     "last_modified = excluded.last_modified, kept_at = excluded.kept_at");
    if (!upsert.IsValid()) {
        LogFailure("store a kept part");
        return;
    }
    upsert.Bind(1, key);
    upsert.Bind(2, validators.etag);
    upsert.Bind(3, validators.lastModified);
    upsert.Bind(4, NowSeconds());
    if (upsert.Step() != SQLITE_DONE) {
        LogFailure("store a kept part");
    }
}

// Deleting a key that has no row also ends in SQLITE_DONE, so forgetting an unknown part is quiet.
void CacheDatabase::ForgetPart(const std::string& key) {
    Statement remove(_database.Handle(), "DELETE FROM parts WHERE key = ?");
    if (!remove.IsValid()) {
        LogFailure("forget a kept part");
        return;
    }
    remove.Bind(1, key);
    if (remove.Step() != SQLITE_DONE) {
        LogFailure("forget a kept part");
    }
}

int64_t CacheDatabase::IndexGeneration() {
    Statement select(_database.Handle(), "SELECT value FROM meta WHERE name = 'index_generation'");
    if (!select.IsValid()) {
        LogFailure("read the index generation");
        return 0;
    }
    return select.Step() == SQLITE_ROW ? sqlite3_column_int64(select.Get(), 0) : 0;
}

// The first call inserts 1, the second makes it 2. The number is read back, so a failed write
// gives the old generation.
int64_t CacheDatabase::AdvanceIndexGeneration() {
    Execute(
        "INSERT INTO meta(name, value) VALUES('index_generation', 1) "
        "ON CONFLICT(name) DO UPDATE SET value = value + 1");
    return IndexGeneration();
}

std::vector<CacheDatabase::Usage> CacheDatabase::ReadUsage() {
    std::vector<Usage> rows;
    Statement select(_database.Handle(), "SELECT key, bytes, last_used FROM usage");
    if (!select.IsValid()) {
        LogFailure("read the cache usage");
        return rows;
    }
    while (select.Step() == SQLITE_ROW) {
        rows.push_back({select.Text(0), sqlite3_column_int64(select.Get(), 1),
                        sqlite3_column_int64(select.Get(), 2)});
    }
    return rows;
}

// Removals run after the writes, so a key in both lists would end up deleted.
void CacheDatabase::StoreUsage(const std::vector<Usage>& changed,
                               const std::vector<std::string>& removed) {
    if (changed.empty() && removed.empty()) {
        return;
    }
    Execute("BEGIN");
    {
        Statement upsert(_database.Handle(),
                         "INSERT INTO usage(key, bytes, last_used) VALUES(?, ?, ?) "
                         "ON CONFLICT(key) DO UPDATE SET bytes = excluded.bytes, "
                         "last_used = excluded.last_used");
        Statement remove(_database.Handle(), "DELETE FROM usage WHERE key = ?");
        if (!upsert.IsValid() || !remove.IsValid()) {
            LogFailure("store the cache usage");
        } else {
            for (const Usage& row : changed) {
                upsert.Bind(1, row.key);
                upsert.Bind(2, row.bytes);
                upsert.Bind(3, row.lastUsed);
                upsert.Step();
                sqlite3_reset(upsert.Get());
            }
            for (const std::string& key : removed) {
                remove.Bind(1, key);
                remove.Step();
                sqlite3_reset(remove.Get());
            }
        }
    }
    Execute("COMMIT");
}

// A missing row and a failed read both give false, which makes CacheLimit walk the folder instead
// of reading the rows.
bool CacheDatabase::IsUsageComplete() {
    Statement select(_database.Handle(), "SELECT value FROM meta WHERE name = 'usage_complete'");
    return select.IsValid() && select.Step() == SQLITE_ROW &&
           sqlite3_column_int64(select.Get(), 0) == 1;
}

// False deletes the row, which leaves the same state as a database made afresh.
void CacheDatabase::SetUsageComplete(bool isComplete) {
    Execute(isComplete ? "INSERT INTO meta(name, value) VALUES('usage_complete', 1) "
                         "ON CONFLICT(name) DO UPDATE SET value = 1"
                       : "DELETE FROM meta WHERE name = 'usage_complete'");
}

}  // namespace loaders
