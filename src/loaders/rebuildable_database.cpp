/*
 * Opens a SQLite connection by falling back step by step: the file as it is, the file made anew,
 * then a database in memory. TryOpen makes each attempt and leaves either an open handle or none,
 * with the reason in `detail` for the log. The constructor throws only when memory fails too.
 */
#include "loaders/rebuildable_database.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"

namespace loaders {

namespace {

// The side files go with the main one: an old log or journal left beside a new database could be
// applied to it. Errors are ignored, as the next TryOpen decides.
void RemoveDatabaseFiles(const std::filesystem::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
}

}  // namespace

RebuildableDatabase::RebuildableDatabase(const std::filesystem::path& path, const Options& options)
    : _options(options) {
    std::string detail;
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (TryOpen(path.string(), detail)) {
            return;
        }
        // Damaged or not a database: what it held can be made again.
        if (_options.isRebuildLogged) {
            engine::core::Log::Info(std::string(_options.what) + " " + path.string() +
                                    " is rebuilt: " + detail);
        }
        RemoveDatabaseFiles(path);
        if (TryOpen(path.string(), detail)) {
            return;
        }
        engine::core::Log::Info(std::string(_options.what) + " cannot be kept in " + path.string() +
                                ": " + detail + "; it is kept in memory for this run");
    }
    if (!TryOpen(":memory:", detail)) {
        throw std::runtime_error("SQLite cannot open a database in memory: " + detail);
    }
    _isInMemory = true;
}

RebuildableDatabase::~RebuildableDatabase() {
    Close();
}

// Nulls the handle, so TryOpen and the destructor can call it again.
void RebuildableDatabase::Close() {
    if (_database != nullptr) {
        sqlite3_close_v2(_database);
        _database = nullptr;
    }
}

bool RebuildableDatabase::TryOpen(const std::string& name, std::string& detail) {
    Close();
    // NOMUTEX: SQLite does not serialise calls on this connection, so two threads must not use it
    // at the same time.
    int code =
        sqlite3_open_v2(name.c_str(), &_database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(_database, 1);
        sqlite3_busy_timeout(_database, 1000);
        // Opening alone does not prove the file is a database; reading sqlite_schema makes a
        // damaged one fail here and not at the caller's first query.
        const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                                    _options.synchronous + "; SELECT count(*) FROM sqlite_schema";
        code = sqlite3_exec(_database, pragmas.c_str(), nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK && _options.schema != nullptr) {
        code = sqlite3_exec(_database, _options.schema, nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        return true;
    }
    // Read before Close(), as the message belongs to the connection. SQLite may hand out a handle
    // even when the open failed, so that one is closed too.
    detail = _database != nullptr ? sqlite3_errmsg(_database) : sqlite3_errstr(code);
    Close();
    return false;
}

}  // namespace loaders
