/*
 * Keeps two lists of item snapshots, downloads and favourites, in vectors and mirrors them to a
 * SQLite file. Queries are answered from the vectors; the stored rows are read back only by Load,
 * when the object opens its file. A change edits its vector first, then runs its SQL through
 * Write, then raises OnChanged, so a failed write still leaves the change in force for this run. A
 * null _database means memory only, and Write then does nothing. Both lists draw on one counter,
 * _nextOrder, to rank rows stamped with the same second.
 */
#include "catalogue/item_records.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <system_error>

#include "catalogue/addon_page_data_loader_set.h"
#include "catalogue/folder_to_save.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/durable_database.h"
#include "platform/storage/file_system.h"

namespace catalogue {

namespace {

// Runs at every open: IF NOT EXISTS creates the tables in a fresh file and leaves existing ones as
// they are, so editing a column here does not change a file that already has the table. Only
// updated may be NULL, to match the optional date in the snapshot.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS downloads(key TEXT PRIMARY KEY NOT NULL, sha256 TEXT NOT NULL, "
    "size INTEGER NOT NULL, updated INTEGER, kind INTEGER NOT NULL, preview_key TEXT NOT NULL, "
    "downloaded_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS favourites(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "preview_key TEXT NOT NULL, added_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS item_names(key TEXT NOT NULL, language INTEGER NOT NULL, "
    "name TEXT NOT NULL, PRIMARY KEY(key, language));";

// Whole seconds, so two changes can carry the same time; the row's order then decides which is
// newer.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The text is fetched before its byte count, because sqlite3_column_bytes then reports the length
// of that UTF-8 form. Using the count keeps embedded zeros, and NULL becomes an empty string.
std::string Column(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr
               ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column)))
               : std::string();
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string need not live until
// the step. Parameter indexes start at 1, while Column counts from 0.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Reads every row of a statement without parameters.
int EachRow(sqlite3* database, const char* sql, const std::function<void(sqlite3_stmt*)>& read) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
    // A failed prepare skips the loop. After each row the code goes back to SQLITE_OK to let the
    // next step run, so the loop ends with SQLITE_DONE or with the error that stopped it.
    while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        read(statement);
        code = SQLITE_OK;
    }
    // Finalizing a null statement, as a failed prepare leaves it, does nothing.
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

// ---- snapshots ----

std::string ItemSnapshot::KeyOf(const AddonPageDataKeys& keys) {
    // An empty file key counts as absent, so the name file's key is tried next. With neither the
    // result is empty, and RecordDownload and SetFavourite ignore such an item.
    if (keys.AddonKey && !keys.AddonKey->empty()) {
        return std::string(*keys.AddonKey);
    }
    return std::string(keys.AddonNameFileKey.value_or(std::string_view()));
}

// Copies the text into strings of its own, so the snapshot does not depend on the index's storage.
// At stays 0, which RecordDownload and SetFavourite take as a request to stamp the current time.
ItemSnapshot ItemSnapshot::Of(const AddonPageDataKeys& keys) {
    ItemSnapshot item;
    item.Key = KeyOf(keys);
    item.Sha256 = std::string(keys.Optional.AddonSha256.value_or(std::string_view()));
    item.Updated = keys.Optional.Updated;
    item.Size = keys.Optional.AddonSize.value_or(0);
    item.Kind = keys.Optional.Kind;
    item.PreviewKey = std::string(keys.PreviewImageKey.value_or(std::string_view()));
    for (const IndexName& name : keys.Optional.Names) {
        item.Names.emplace_back(name.Language, std::string(name.Item));
    }
    return item;
}

// ---- opening ----

ItemRecords& ItemRecords::Instance() {
    return engine::core::ServiceSlots::App().Get<ItemRecords>([] {
        return std::make_unique<ItemRecords>(
            platform::storage::AppFolders::Instance().DataFolder() / FileName);
    });
}

ItemRecords::ItemRecords(std::filesystem::path databasePath) : _path(std::move(databasePath)) {
    if (!_path.empty()) {
        Open();
    }
}

ItemRecords::~ItemRecords() {
    Close();
}

// Makes at most two attempts: the second only after damage, once the old file has been moved
// aside. An exception, for example from creating the folder, ends in the same memory-only state as
// a failed open.
void ItemRecords::Open() {
    std::string detail;
    bool isOpen = false;
    try {
        if (_path.has_parent_path()) {
            platform::storage::FileSystem::Instance().CreateDirectory(_path.parent_path());
        }
        int code = TryOpen(detail);
        if (platform::storage::DurableDatabase::IsDamage(code)) {
            MoveDamagedAside(detail);
            code = TryOpen(detail);
        }
        isOpen = code == SQLITE_OK;
    } catch (const std::exception& error) {
        detail = error.what();
    }
    if (!isOpen) {
        // A failed attempt can leave a handle behind, for instance when the schema could not be
        // run. Closing it sets _database to null, which is what turns later writes off.
        Close();
        engine::core::Log::Error("Item records cannot be kept in " + _path.string() + ": " +
                                 detail + "; they last only for this run");
        return;
    }
    Load();
}

// SQLITE_OK when the file opened, reads as a sound database and holds the tables; a damaged
// file gives SQLITE_CORRUPT or SQLITE_NOTADB.
int ItemRecords::TryOpen(std::string& detail) {
    // Drops the handle of an earlier attempt, which OpenChecked would otherwise overwrite.
    Close();
    int code = platform::storage::DurableDatabase::OpenChecked(_path, _database, detail);
    // The schema's result replaces the code, so damage that shows only here also reaches the
    // caller's IsDamage check.
    if (code == SQLITE_OK &&
        (code = sqlite3_exec(_database, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        detail = sqlite3_errmsg(_database);
    }
    return code;
}

// Resetting the pointer makes repeated calls harmless, and both IsInMemory and Write rely on it.
void ItemRecords::Close() {
    if (_database != nullptr) {
        sqlite3_close_v2(_database);
        _database = nullptr;
    }
}

void ItemRecords::MoveDamagedAside(const std::string& reason) {
    // The connection is closed before the move so that it no longer holds the file being renamed.
    Close();
    const std::filesystem::path aside = platform::storage::DurableDatabase::MoveAside(_path);
    engine::core::Log::Error("Item records file " + _path.string() + " was damaged (" + reason +
                             "); moved to " + aside.string() + " and started afresh");
}

// Collects everything in local vectors and hands them to the members only after all three queries
// succeed, so an error halfway never leaves half a list loaded.
void ItemRecords::Load() {
    std::vector<Row> downloads;
    std::vector<Row> favourites;
    std::vector<std::pair<std::string, localization::LocalizedString>> names;
    // Runs on across both queries: three downloads get 0, 1 and 2, two favourites get 3 and 4, and
    // _nextOrder becomes 5. Rows are read oldest first, with rowid settling equal times, so a
    // higher number means newer within a list.
    uint64_t order = 0;
    int code = EachRow(_database,
                       "SELECT key, sha256, size, updated, kind, preview_key, downloaded_at "
                       "FROM downloads ORDER BY downloaded_at, rowid",
                       [&](sqlite3_stmt* row) {
                           Row read;
                           read.item.Key = Column(row, 0);
                           read.item.Sha256 = Column(row, 1);
                           read.item.Size = static_cast<uint64_t>(sqlite3_column_int64(row, 2));
                           // sqlite3_column_int64 gives 0 for NULL, which would turn an unknown
                           // date into a real one.
                           if (sqlite3_column_type(row, 3) != SQLITE_NULL) {
                               read.item.Updated = sqlite3_column_int64(row, 3);
                           }
                           read.item.Kind = static_cast<ContentKind>(sqlite3_column_int(row, 4));
                           read.item.PreviewKey = Column(row, 5);
                           read.item.At = sqlite3_column_int64(row, 6);
                           read.order = order++;
                           downloads.push_back(std::move(read));
                       });
    if (code == SQLITE_OK) {
        code = EachRow(_database,
                       "SELECT key, kind, preview_key, added_at FROM favourites "
                       "ORDER BY added_at, rowid",
                       [&](sqlite3_stmt* row) {
                           Row read;
                           read.item.Key = Column(row, 0);
                           read.item.Kind = static_cast<ContentKind>(sqlite3_column_int(row, 1));
                           read.item.PreviewKey = Column(row, 2);
                           read.item.At = sqlite3_column_int64(row, 3);
                           read.order = order++;
                           favourites.push_back(std::move(read));
                       });
    }
    if (code == SQLITE_OK) {
        code =
            EachRow(_database, "SELECT key, language, name FROM item_names ORDER BY key, language",
                    [&](sqlite3_stmt* row) {
                        names.emplace_back(
                            Column(row, 0),
                            localization::LocalizedString(
                                static_cast<localization::LanguageId>(sqlite3_column_int(row, 1)),
                                Column(row, 2)));
                    });
    }
    if (code != SQLITE_OK) {
        // Copied at once, because MoveDamagedAside closes the connection that owns the message.
        const std::string detail = sqlite3_errmsg(_database);
        if (platform::storage::DurableDatabase::IsDamage(code)) {
            MoveDamagedAside(detail);
            // The reopened file starts without rows, so there is nothing to load and the empty
            // lists stand.
            if (std::string reopen; TryOpen(reopen) == SQLITE_OK) {
                return;
            }
        }
        engine::core::Log::Error("Item records in " + _path.string() +
                                 " cannot be read: " + detail + "; they last only for this run");
        Close();
        return;
    }
    // Names are stored once per key, so an item in both lists gets them in both rows. A name whose
    // key is in neither list is dropped. The query's order leaves each item's names sorted by
    // language.
    for (auto& [key, name] : names) {
        for (std::vector<Row>* rows : {&downloads, &favourites}) {
            for (Row& row : *rows) {
                if (row.item.Key == key) {
                    row.item.Names.push_back(name);
                }
            }
        }
    }
    _downloads = std::move(downloads);
    _favourites = std::move(favourites);
    _nextOrder = order;
}

// ---- writing ----

int ItemRecords::Execute(const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(_database, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        // An empty function is allowed, for statements without parameters.
        if (bind) {
            bind(statement);
        }
        code = sqlite3_step(statement);
        // Only SQLITE_DONE counts as success. A statement that returns a row would come back as
        // SQLITE_ROW and be treated as a failure, so this is for writes, not queries.
        code = code == SQLITE_DONE ? SQLITE_OK : code;
    }
    sqlite3_finalize(statement);
    return code;
}

// Deletes the key's old names first, so that a language the item no longer has does not linger.
// The rows serve both lists, so the last snapshot written decides the names for both, and one
// without names leaves none. If a language occurs twice in the snapshot, the later name wins.
int ItemRecords::WriteNames(const ItemSnapshot& item) {
    int code = Execute("DELETE FROM item_names WHERE key = ?1",
                       [&](sqlite3_stmt* statement) { BindText(statement, 1, item.Key); });
    for (const localization::LocalizedString& name : item.Names) {
        if (code != SQLITE_OK) {
            break;
        }
        code = Execute("INSERT OR REPLACE INTO item_names(key, language, name) VALUES(?1, ?2, ?3)",
                       [&](sqlite3_stmt* statement) {
                           BindText(statement, 1, item.Key);
                           sqlite3_bind_int(statement, 2, static_cast<int>(name.Language));
                           BindText(statement, 3, name.Item);
                       });
    }
    return code;
}

// The row goes in first and the names follow only if it was stored; the first error is returned.
// REPLACE lets a repeated download of the key take the place of its old row.
int ItemRecords::WriteDownload(const ItemSnapshot& item) {
    int code = Execute(
        "INSERT OR REPLACE INTO downloads(key, sha256, size, updated, kind, preview_key, "
        "downloaded_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        [&](sqlite3_stmt* statement) {
            BindText(statement, 1, item.Key);
            BindText(statement, 2, item.Sha256);
            sqlite3_bind_int64(statement, 3, static_cast<sqlite3_int64>(item.Size));
            // An unknown date is stored as NULL, which Load turns back into an empty optional.
            if (item.Updated) {
                sqlite3_bind_int64(statement, 4, *item.Updated);
            } else {
                sqlite3_bind_null(statement, 4);
            }
            sqlite3_bind_int(statement, 5, static_cast<int>(item.Kind));
            BindText(statement, 6, item.PreviewKey);
            sqlite3_bind_int64(statement, 7, item.At);
        });
    return code == SQLITE_OK ? WriteNames(item) : code;
}

int ItemRecords::WriteFavourite(const ItemSnapshot& item) {
    int code = Execute(
        "INSERT OR REPLACE INTO favourites(key, kind, preview_key, added_at) "
        "VALUES(?1, ?2, ?3, ?4)",
        [&](sqlite3_stmt* statement) {
            BindText(statement, 1, item.Key);
            sqlite3_bind_int(statement, 2, static_cast<int>(item.Kind));
            BindText(statement, 3, item.PreviewKey);
            sqlite3_bind_int64(statement, 4, item.At);
        });
    return code == SQLITE_OK ? WriteNames(item) : code;
}

// Everything this run holds, into a fresh file, oldest first so that the order survives.
int ItemRecords::WriteAll() {
    int code = SQLITE_OK;
    // Downloads are written before favourites, so for a key in both lists the favourite's names
    // are the ones that remain.
    for (const std::vector<Row>* rows : {&_downloads, &_favourites}) {
        std::vector<const Row*> sorted;
        for (const Row& row : *rows) {
            sorted.push_back(&row);
        }
        std::sort(sorted.begin(), sorted.end(),
                  [](const Row* a, const Row* b) { return a->order < b->order; });
        for (const Row* row : sorted) {
            // After the first failure the remaining rows are passed over and that error is
            // returned.
            if (code == SQLITE_OK) {
                // The list's address tells which table the row belongs to.
                code = rows == &_downloads ? WriteDownload(row->item) : WriteFavourite(row->item);
            }
        }
    }
    return code;
}

// Callers change their vector before calling this. When damage forces a fresh file, WriteAll
// therefore already covers the change that failed: an added row is written with the rest, and a
// removed one is simply not there. An error other than damage leaves the database open, so the
// next change is tried on it again.
void ItemRecords::Write(const std::function<int()>& write) {
    if (_database == nullptr) {
        return;  // in memory for this run
    }
    int code = write();
    if (code != SQLITE_OK && platform::storage::DurableDatabase::IsDamage(code)) {
        // The message becomes a string for the parameter before the connection it came from is
        // closed.
        MoveDamagedAside(sqlite3_errmsg(_database));
        std::string detail;
        // If no fresh file can be opened, SQLITE_CANTOPEN stands in for the cause and leads to the
        // log below.
        code = TryOpen(detail) == SQLITE_OK ? WriteAll() : SQLITE_CANTOPEN;
    }
    if (code != SQLITE_OK) {
        engine::core::Log::Error(
            "Item records: " +
            std::string(_database != nullptr ? sqlite3_errmsg(_database) : sqlite3_errstr(code)) +
            " in " + _path.string() + "; the change lasts only for this run");
    }
}

// ---- downloads ----

void ItemRecords::RecordDownload(ItemSnapshot item) {
    if (item.Key.empty()) {
        return;
    }
    // Zero means not yet stamped; a time set by the caller is kept.
    if (item.At == 0) {
        item.At = Now();
    }
    // The old row is removed, not updated, so the new one gets a fresh order and ranks above
    // others of the same second.
    std::erase_if(_downloads, [&](const Row& row) { return row.item.Key == item.Key; });
    _downloads.push_back({item, _nextOrder++});
    // Capturing by reference is fine here, since Write runs the function before it returns.
    Write([&] { return WriteDownload(item); });
    OnChanged.Raise();
}

void ItemRecords::ForgetDownload(std::string_view key) {
    const std::string owned(key);
    // An unknown key ends here, with no write and no event.
    if (std::erase_if(_downloads, [&](const Row& row) { return row.item.Key == owned; }) == 0) {
        return;
    }
    Write([&] {
        int code = Execute("DELETE FROM downloads WHERE key = ?1",
                           [&](sqlite3_stmt* statement) { BindText(statement, 1, owned); });
        // The names are shared with the favourites, so they go only when no favourite has this
        // key. The download has already left its vector by now.
        if (code == SQLITE_OK && !IsFavourite(owned)) {
            code = Execute("DELETE FROM item_names WHERE key = ?1",
                           [&](sqlite3_stmt* statement) { BindText(statement, 1, owned); });
        }
        return code;
    });
    OnChanged.Raise();
}

// Sorts pointers, so snapshots are copied only once, into the result. The later time comes first,
// and equal times fall back to the higher order: rows (At 100, order 0), (At 100, order 3) and (At
// 90, order 5) come out with orders 3, 0, 5.
std::vector<ItemSnapshot> ItemRecords::Newest(const std::vector<Row>& rows) {
    std::vector<const Row*> sorted;
    for (const Row& row : rows) {
        sorted.push_back(&row);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) {
        return a->item.At != b->item.At ? a->item.At > b->item.At : a->order > b->order;
    });
    std::vector<ItemSnapshot> items;
    for (const Row* row : sorted) {
        items.push_back(row->item);
    }
    return items;
}

std::vector<ItemSnapshot> ItemRecords::Downloads() const {
    return Newest(_downloads);
}

std::optional<ItemSnapshot> ItemRecords::Download(std::string_view key) const {
    for (const Row& row : _downloads) {
        if (row.item.Key == key) {
            return row.item;
        }
    }
    return std::nullopt;
}

std::filesystem::path ItemRecords::FileOf(std::string_view key) {
    return FolderToSave::FolderPath() / std::filesystem::path(std::string(key));
}

DownloadState ItemRecords::StateOf(const AddonPageDataKeys& keys) const {
    // Only the file key counts here, not KeyOf's fallback: an item known by its name file's key
    // has no file to look for.
    if (!keys.AddonKey || keys.AddonKey->empty()) {
        return DownloadState::None;
    }
    std::optional<ItemSnapshot> record = Download(*keys.AddonKey);
    // The key is checked before FileOf, which joins it to the folder as it stands.
    if (!record || !AddonPageDataLoaderSet::IsSafeKey(*keys.AddonKey)) {
        return DownloadState::None;
    }
    std::error_code error;
    // With the error_code overload a failed lookup does not throw; it counts as no file.
    if (!std::filesystem::is_regular_file(FileOf(*keys.AddonKey), error)) {
        return DownloadState::None;  // the system (or the user) removed it
    }
    const IndexEntry& now = keys.Optional;
    // An index without a hash or date makes no claim, so that part cannot signal an update. A
    // value the index does give differs from an unknown one in the record: recorded date none,
    // index date 200 gives Update, while recorded 200 and index 200 leaves the hash to decide.
    const bool isOtherHash =
        now.AddonSha256 && !now.AddonSha256->empty() && *now.AddonSha256 != record->Sha256;
    const bool isOtherDate = now.Updated && now.Updated != record->Updated;
    return isOtherHash || isOtherDate ? DownloadState::Update : DownloadState::Downloaded;
}

// ---- favourites ----

bool ItemRecords::IsFavourite(std::string_view key) const {
    return std::any_of(_favourites.begin(), _favourites.end(),
                       [key](const Row& row) { return row.item.Key == key; });
}

void ItemRecords::SetFavourite(ItemSnapshot item, bool isFavourite) {
    // A call that would change nothing stops here without an event, so marking an existing
    // favourite again refreshes neither its time nor its names.
    if (item.Key.empty() || IsFavourite(item.Key) == isFavourite) {
        return;
    }
    if (isFavourite) {
        if (item.At == 0) {
            item.At = Now();
        }
        _favourites.push_back({item, _nextOrder++});
        Write([&] { return WriteFavourite(item); });
    } else {
        std::erase_if(_favourites, [&](const Row& row) { return row.item.Key == item.Key; });
        Write([&] {
            int code = Execute("DELETE FROM favourites WHERE key = ?1",
                               [&](sqlite3_stmt* statement) { BindText(statement, 1, item.Key); });
            // Mirrors ForgetDownload: the names stay while a download record still uses the key.
            if (code == SQLITE_OK && !Download(item.Key)) {
                code = Execute("DELETE FROM item_names WHERE key = ?1",
                               [&](sqlite3_stmt* statement) { BindText(statement, 1, item.Key); });
            }
            return code;
        });
    }
    OnChanged.Raise();
}

std::vector<ItemSnapshot> ItemRecords::Favourites() const {
    return Newest(_favourites);
}

}  // namespace catalogue
