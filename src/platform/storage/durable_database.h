#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace platform::storage {

// The steps shared by the SQLite files of the data folder, which hold what the user would miss
// (settings, item records): unlike the cache's, a damaged one is kept aside, never deleted.
class DurableDatabase {
public:
    // True for an SQLite code that says the file is not a sound database.
    static bool IsDamage(int code);
    // Opens (or makes) the file in WAL mode with synchronous=FULL and checks it with
    // PRAGMA quick_check. Gives an SQLite code and, on failure, a detail; a file failing the
    // check gives SQLITE_CORRUPT. `database` is set whenever sqlite3_open_v2 made a handle,
    // also on failure: the caller closes it.
    static int OpenChecked(const std::filesystem::path& path, sqlite3*& database,
                           std::string& detail);
    // Moves the file and its -wal/-shm companions to PATH.damaged-<local time>[-n] and gives
    // where it went; a fresh database must not replay the damaged one's journal.
    static std::filesystem::path MoveAside(const std::filesystem::path& path);
};

}  // namespace platform::storage
