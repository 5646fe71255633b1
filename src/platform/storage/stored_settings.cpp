/*
 * Keeps settings as key and value rows in an SQLite database, through one set of prepared
 * statements. The getters and setters pass a statement, a key and small callbacks to Run, which
 * holds the object's lock while Step binds, executes and resets the statement. An SQLite error
 * that counts as damage makes Open or Run move the file aside, open a new one and try once more;
 * other errors become exceptions in Throw. The shared store is made on first use under a separate
 * lock, with a memory-only store as the fall-back.
 */
#include "platform/storage/stored_settings.h"

#include <sqlite3.h>

#include <cerrno>

#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "platform/storage/access_denied_error.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/durable_database.h"
#include "platform/storage/file_error.h"
#include "platform/storage/file_system.h"
#include "platform/storage/io_error.h"
#include "platform/storage/memory_stored_settings.h"

namespace platform::storage {

namespace {

// Indexed by the Statement enum, so both must keep the same order. Parameter 1 is the key in each
// text. The typeof tests make a value of the other type give no row, so the getter returns its
// default.
constexpr const char* StatementTexts[] = {
    "SELECT 1 FROM settings WHERE key = ?1",
    "SELECT value FROM settings WHERE key = ?1 AND typeof(value) = 'integer'",
    "SELECT value FROM settings WHERE key = ?1 AND typeof(value) = 'text'",
    // One statement over two lines (the parentheses tell clang the joining is meant).
    ("INSERT INTO settings(key, value) VALUES(?1, ?2) "
     "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
    "DELETE FROM settings WHERE key = ?1",
};

// SQLite binds a null pointer as NULL, which would turn an empty text into "no value".
const char* NonNull(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<IStoredSettings>& InstanceSlot() {
    return engine::core::ServiceSlots::App().Get<std::unique_ptr<IStoredSettings>>();
}

}  // namespace

IStoredSettings& StoredSettings::Instance() {
    // Held while the store is built, so that two first callers cannot both open the database.
    std::lock_guard lock(InstanceMutex());
    auto& slot = InstanceSlot();
    if (!slot) {
        const auto path = AppFolders::Instance().DataFolder() / FileName;
        try {
            slot = std::make_unique<StoredSettings>(path);
        } catch (const std::exception& error) {
            engine::core::Log::Error(std::string("Stored settings cannot be kept in ") +
                                     path.string() + ": " + error.what() +
                                     "; choices last only for this run");
            // The fall-back stays in the slot: later calls do not try the file again until
            // SetInstance changes the slot.
            slot = std::make_unique<MemoryStoredSettings>();
        }
    }
    return *slot;
}

void StoredSettings::SetInstance(std::unique_ptr<IStoredSettings> settings) {
    std::lock_guard lock(InstanceMutex());
    // This destroys the previous store, so references taken from Instance() before must no longer
    // be used.
    InstanceSlot() = std::move(settings);
}

StoredSettings::StoredSettings(std::filesystem::path databasePath)
    : _path(std::move(databasePath)) {
    // A bare file name has no parent, and then there is no folder to create.
    if (_path.has_parent_path()) {
        FileSystem::Instance().CreateDirectory(_path.parent_path());
    }
    Open();
}

StoredSettings::~StoredSettings() {
    Close();
}

void StoredSettings::Open() {
    std::string detail;
    int code = TryOpen(detail);
    // Only damage justifies giving up the file; after any other error it stays where it is and the
    // error is thrown.
    if (code != SQLITE_OK && DurableDatabase::IsDamage(code)) {
        MoveDamagedAside(detail);
        code = TryOpen(detail);
    }
    if (code != SQLITE_OK) {
        Throw(code, "open " + detail);
    }
}

// Opens the file and checks that it is a sound settings database. Gives an SQLite code; on a
// damaged file (not a database, or failing the quick check) the code is SQLITE_CORRUPT/NOTADB.
int StoredSettings::TryOpen(std::string& detail) {
    // Lets a second attempt start with no connection and with null statements.
    Close();
    int code = DurableDatabase::OpenChecked(_path, _database, detail);
    if (code != SQLITE_OK) {
        return code;
    }
    auto fail = [&](int failure) {
        detail = sqlite3_errmsg(_database);
        return failure;
    };
    code = sqlite3_exec(_database,
                        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return fail(code);
    }
    for (int i = 0; i < static_cast<int>(Statement::Count); ++i) {
        // The flag tells SQLite that the statement will be kept and reused for long; -1 reads the
        // text up to its terminator.
        code = sqlite3_prepare_v3(_database, StatementTexts[i], -1, SQLITE_PREPARE_PERSISTENT,
                                  &_statements[i], nullptr);
        if (code != SQLITE_OK) {
            return fail(code);
        }
    }
    return SQLITE_OK;
}

void StoredSettings::Close() {
    for (auto& statement : _statements) {
        // Statements go before their connection. Finalizing null does nothing, and the pointers
        // are nulled, so Close can be called repeatedly.
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (_database != nullptr) {
        sqlite3_close_v2(_database);
        _database = nullptr;
    }
}

void StoredSettings::MoveDamagedAside(std::string_view reason) {
    Close();
    const std::filesystem::path aside = DurableDatabase::MoveAside(_path);
    engine::core::Log::Error("Stored settings file " + _path.string() + " was damaged (" +
                             std::string(reason) + "); moved to " + aside.string() +
                             " and started afresh");
}

int StoredSettings::Step(Statement statement, std::string_view key, const Binder& bind,
                         const Binder& read) {
    sqlite3_stmt* prepared = _statements[static_cast<int>(statement)];
    sqlite3_reset(prepared);
    // A reset keeps the old bindings, so they are cleared separately; otherwise a value from an
    // earlier call would stay bound.
    sqlite3_clear_bindings(prepared);
    sqlite3_bind_text(prepared, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (bind) {
        bind(prepared);
    }
    int code;
    // The key is the primary key, so a SELECT gives at most one row, and `read` is not called at
    // all when the key is missing.
    while ((code = sqlite3_step(prepared)) == SQLITE_ROW) {
        if (read) {
            read(prepared);
        }
    }
    // Ends the statement's hold on the database now instead of at its next use.
    sqlite3_reset(prepared);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

void StoredSettings::Run(Statement statement, std::string_view key, const Binder& bind,
                         const Binder& read) {
    // Covers binding and stepping, since callers share the prepared statements. The mutex is not
    // recursive, so a callback must not call this store.
    std::lock_guard lock(_mutex);
    // MoveDamagedAside closes the database before moving the file; if the move throws, the next
    // call opens it again here.
    if (_database == nullptr) {
        Open();
    }
    int code = Step(statement, key, bind, read);
    if (code != SQLITE_OK && DurableDatabase::IsDamage(code)) {
        MoveDamagedAside(sqlite3_errmsg(_database));
        Open();
        // The table is new and empty now: a getter's query finds no row, while a set is stored in
        // the new file.
        code = Step(statement, key, bind, read);
    }
    if (code != SQLITE_OK) {
        Throw(code, StatementTexts[static_cast<int>(statement)]);
    }
}

void StoredSettings::Throw(int code, std::string_view what) {
    // Extended codes hold the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    const int systemError = _database != nullptr ? sqlite3_system_errno(_database) : 0;
    const std::string message =
        std::string("Stored settings: ") +
        (_database != nullptr ? sqlite3_errmsg(_database) : sqlite3_errstr(code)) + " (" +
        std::string(what) + ")";
    // Tested first, so a full device is reported as ENOSPC whatever system error SQLite holds.
    if (primary == SQLITE_FULL) {
        FileError::Throw(ENOSPC, _path, "Stored settings");
    }
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        systemError == EACCES || systemError == EPERM) {
        throw AccessDeniedError(message, systemError != 0 ? systemError : EACCES, _path);
    }
    throw IOError(message, systemError != 0 ? systemError : EIO, _path);
}

bool StoredSettings::HasKey(std::string_view key) {
    bool isFound = false;
    // A row alone is the answer, whatever the type of its value.
    Run(Statement::Has, key, nullptr, [&](sqlite3_stmt*) { isFound = true; });
    return isFound;
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
    int32_t value = defaultValue;
    // Runs only for a stored integer, so a key that holds the text "5" gives the default, not 5.
    Run(Statement::GetInt, key, nullptr,
        [&](sqlite3_stmt* row) { value = static_cast<int32_t>(sqlite3_column_int64(row, 0)); });
    return value;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value(defaultValue);
    Run(Statement::GetString, key, nullptr, [&](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The length comes from SQLite, so a text with embedded zero bytes is kept whole. It is
        // copied here because the row's memory is only valid until the statement moves on.
        value.assign(text != nullptr ? text : "",
                     static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    });
    return value;
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    Run(
        Statement::Set, key,
        [&](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 2, value); }, nullptr);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    Run(
        Statement::Set, key,
        [&](sqlite3_stmt* statement) {
            sqlite3_bind_text(statement, 2, NonNull(value), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        },
        nullptr);
}

void StoredSettings::DeleteKey(std::string_view key) {
    // Deleting a missing key matches no row and is not an error.
    Run(Statement::Delete, key, nullptr, nullptr);
}

}  // namespace platform::storage
