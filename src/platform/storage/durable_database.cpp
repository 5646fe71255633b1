/*
 * Checks SQLite files for damage as they are opened and renames unsound ones out of the way.
 * OpenChecked reports what it finds as an SQLite code, IsDamage tells damage from other failures
 * such as a busy file, and MoveAside frees the path for a fresh database. Nothing is kept between
 * calls. The handle is best closed before MoveAside, or SQLite would go on using the renamed file.
 */
#include "platform/storage/durable_database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "platform/storage/file_system.h"

namespace platform::storage {

namespace {

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

bool DurableDatabase::IsDamage(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xFF gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int DurableDatabase::OpenChecked(const std::filesystem::path& path, sqlite3*& database,
                                 std::string& detail) {
    int code =
        sqlite3_open_v2(path.c_str(), &database,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int failure) {
        // The message text belongs to the handle, so it is copied before the caller closes it.
        // Without a handle only the code can be described.
        detail = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(failure);
        return failure;
    };
    if (code != SQLITE_OK) {
        return fail(code);
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, 2000);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if ((code = sqlite3_exec(database, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            return fail(code);
        }
    }
    std::string verdict;
    code = sqlite3_exec(
        database, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
            return 0;
        },
        &verdict, nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    if (verdict != "ok") {
        detail = "quick check: " + verdict;
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

std::filesystem::path DurableDatabase::MoveAside(const std::filesystem::path& path) {
    auto& files = FileSystem::Instance();
    std::filesystem::path aside = path;
    aside += ".damaged-" + Timestamp();
    // The stamp counts whole seconds: a second file moved aside within the same one gets "-2", the
    // next "-3".
    for (int n = 2; files.Exists(aside); ++n) {
        aside = path;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    files.Move(path, aside);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = path;
        companion += suffix;
        if (files.Exists(companion)) {
            std::filesystem::path companionAside = aside;
            companionAside += suffix;
            files.Move(companion, companionAside);
        }
    }
    return aside;
}

}  // namespace platform::storage
