#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace loaders {

// The connection to a SQLite file in the cache folder that holds only what can be made again
// (the search tables, the cache's validators). A missing, damaged or unreadable file never
// fails: a damaged one is deleted and made afresh, and a folder where no file can be made gives a
// database in memory for this run, with one line in the log. WAL.
class RebuildableDatabase {
public:
    struct Options {
        const char* what;         // the database in log lines: "The search index"
        const char* synchronous;  // the synchronous pragma: "OFF", "NORMAL"
        const char* schema;       // run after every open (CREATE … IF NOT EXISTS); may be null
        bool isRebuildLogged;     // one log line when a damaged file is made afresh
    };

    // An empty path gives a database in memory at once.
    RebuildableDatabase(const std::filesystem::path& path, const Options& options);
    ~RebuildableDatabase();
    RebuildableDatabase(const RebuildableDatabase&) = delete;
    RebuildableDatabase& operator=(const RebuildableDatabase&) = delete;

    sqlite3* Handle() const { return _database; }
    bool IsInMemory() const { return _isInMemory; }

private:
    // True when the file opened, reads as a sound database and took the schema.
    bool TryOpen(const std::string& name, std::string& detail);
    void Close();

    Options _options;
    sqlite3* _database = nullptr;
    bool _isInMemory = false;
};

}  // namespace loaders
