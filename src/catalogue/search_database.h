#pragma once

#include <filesystem>

#include "loaders/rebuildable_database.h"

struct sqlite3;

namespace catalogue {

// The connection to the search tables' database file in the cache folder. Everything in it can
// be rebuilt from the index, so a missing, damaged or unreadable file never fails: a damaged
// file is deleted and made afresh, and a folder where no file can be made gives a database in
// memory for this run (one warning in the log). WAL, without syncing: losing it costs a rebuild.
class SearchDatabase {
public:
    static constexpr const char* FileName = "search.sqlite3";

    // An empty path gives a database in memory at once.
    explicit SearchDatabase(const std::filesystem::path& path);
    ~SearchDatabase();
    SearchDatabase(const SearchDatabase&) = delete;
    SearchDatabase& operator=(const SearchDatabase&) = delete;

    sqlite3* Handle() const { return _database.Handle(); }
    bool IsInMemory() const { return _database.IsInMemory(); }

    // Runs SQL without results; std::runtime_error with SQLite's message when it fails.
    void Execute(const char* sql) const;

private:
    loaders::RebuildableDatabase _database;
};

}  // namespace catalogue
