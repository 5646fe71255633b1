#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/storage/i_stored_settings.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::storage {

// Stored settings in an SQLite file. WAL with synchronous=FULL: every set is on disk when it
// returns and survives a kill at any moment, at ~0.2 ms a write. One value column without a
// declared type keeps each value's own type, which is what lets a text not read as an integer.
// A damaged file is moved aside (logged) and a fresh one started, so the app always starts.
// Failures of a set throw IOError or AccessDeniedError.
class StoredSettings : public IStoredSettings {
public:
    static constexpr std::string_view FileName = "settings.sqlite";

    // The store the app uses: on first use, FileName in the data folder of AppFolders (so
    // configure the folders first); an in-memory store, with an error entry, when that fails.
    static IStoredSettings& Instance();
    // Replaces the store Instance() gives (tests, or main with its own path); null resets it.
    static void SetInstance(std::unique_ptr<IStoredSettings> settings);

    // Opens or creates the database, and its folder.
    explicit StoredSettings(std::filesystem::path databasePath);
    ~StoredSettings() override;
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

    const std::filesystem::path& DatabasePath() const { return _path; }

private:
    enum class Statement { Has, GetInt, GetString, Set, Delete, Count };

    void Open();
    int TryOpen(std::string& detail);
    void Close();
    void MoveDamagedAside(std::string_view reason);
    // Runs one statement with the key bound; `bind` binds the rest, `read` sees each row.
    // A database found damaged on the way is replaced and the statement run once more.
    using Binder = std::function<void(sqlite3_stmt*)>;
    void Run(Statement statement, std::string_view key, const Binder& bind, const Binder& read);
    int Step(Statement statement, std::string_view key, const Binder& bind, const Binder& read);
    [[noreturn]] void Throw(int code, std::string_view what);

    std::filesystem::path _path;
    std::mutex _mutex;
    sqlite3* _database = nullptr;
    sqlite3_stmt* _statements[static_cast<int>(Statement::Count)] = {};
};

}  // namespace platform::storage
