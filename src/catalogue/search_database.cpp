#include "catalogue/search_database.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"

namespace catalogue {

namespace {

void RemoveDatabaseFiles(const std::filesystem::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
}

}  // namespace

SearchDatabase::SearchDatabase(const std::filesystem::path& path) {
    std::string detail;
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        if (TryOpen(path.string(), detail)) {
            return;
        }
        // Damaged or not a database: the index can always make it again.
        RemoveDatabaseFiles(path);
        if (TryOpen(path.string(), detail)) {
            return;
        }
        engine::core::Log::Info("The search index cannot be kept in " + path.string() + ": " +
                                detail + "; it is kept in memory for this run");
    }
    if (!TryOpen(":memory:", detail)) {
        throw std::runtime_error("SQLite cannot open a database in memory: " + detail);
    }
    _isInMemory = true;
}

SearchDatabase::~SearchDatabase() {
    Close();
}

void SearchDatabase::Close() {
    if (_database != nullptr) {
        sqlite3_close_v2(_database);
        _database = nullptr;
    }
}

// True when the file opened and reads as a sound database.
bool SearchDatabase::TryOpen(const std::string& name, std::string& detail) {
    Close();
    int code =
        sqlite3_open_v2(name.c_str(), &_database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(_database, 1);
        sqlite3_busy_timeout(_database, 1000);
        code = sqlite3_exec(_database,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF; "
                            "SELECT count(*) FROM sqlite_schema",
                            nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        return true;
    }
    detail = _database != nullptr ? sqlite3_errmsg(_database) : sqlite3_errstr(code);
    Close();
    return false;
}

void SearchDatabase::Execute(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(_database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : sqlite3_errmsg(_database);
        sqlite3_free(message);
        throw std::runtime_error("search database: " + text);
    }
}

}  // namespace catalogue
