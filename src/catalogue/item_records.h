#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/addon_page_data_keys.h"
#include "catalogue/content_kind.h"
#include "engine/core/event.h"
#include "localization/localized_string.h"

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

// What is kept of one item: enough to list it, and to tell its later versions, when it is no
// longer in the catalogue.
struct ItemSnapshot {
    // The item's file key (its name file's key for an item without one): who the item is.
    std::string Key;
    // The file's SHA-256 and the index's date when it was downloaded (empty/none when unknown).
    std::string Sha256;
    std::optional<int64_t> Updated;
    uint64_t Size = 0;
    ContentKind Kind = ContentKind::None;
    std::string PreviewKey;
    std::vector<localization::LocalizedString> Names;
    // When it was downloaded or made a favourite, seconds since 1970 UTC.
    int64_t At = 0;

    // The item as its index entry describes it now (no date of download).
    static ItemSnapshot Of(const AddonPageDataKeys& keys);
    // The key an entry's item is known by; empty for an entry without file or name keys.
    static std::string KeyOf(const AddonPageDataKeys& keys);
};

enum class DownloadState : uint8_t {
    None,        // never downloaded, or its file has gone from the cache
    Downloaded,  // the file is in the cache and the index names that same version
    Update,      // the file is in the cache, and the index's hash or date has changed since
};

// The user's own records of items, in the data folder (not the cache, so they outlive a cleared
// cache): what was downloaded, newest first, and the favourites. One SQLite file, WAL with
// synchronous=FULL, so a record is on disk when the call returns. A damaged file is moved aside
// (logged) and a fresh one started with what this run holds; a folder where no file can be
// written keeps the records in memory for this run. Frame thread only.
//
//   downloads(key PRIMARY KEY, sha256, size, updated, kind, preview_key, downloaded_at)
//   favourites(key PRIMARY KEY, kind, preview_key, added_at)
//   item_names(key, language, name; PRIMARY KEY(key, language))  -- shared by both lists
class ItemRecords {
public:
    static constexpr std::string_view FileName = "items.sqlite";

    // FileName in the app's data folder, opened on first use.
    static ItemRecords& Instance();

    // An empty path keeps everything in memory.
    explicit ItemRecords(std::filesystem::path databasePath);
    ~ItemRecords();
    ItemRecords(const ItemRecords&) = delete;
    ItemRecords& operator=(const ItemRecords&) = delete;

    // Raised after every change of either list.
    engine::core::Event<> OnChanged;

    // Replaces an earlier record of the key, which makes it the newest.
    void RecordDownload(ItemSnapshot item);
    void ForgetDownload(std::string_view key);
    // Newest first.
    std::vector<ItemSnapshot> Downloads() const;
    std::optional<ItemSnapshot> Download(std::string_view key) const;

    // From the records and the cache folder: whether the entry's file is there, and whether the
    // index now names a different version of it.
    DownloadState StateOf(const AddonPageDataKeys& keys) const;
    // Where a downloaded item's file is kept.
    static std::filesystem::path FileOf(std::string_view key);

    bool IsFavourite(std::string_view key) const;
    void SetFavourite(ItemSnapshot item, bool isFavourite);
    // Newest first.
    std::vector<ItemSnapshot> Favourites() const;

    bool IsInMemory() const { return _database == nullptr; }

private:
    struct Row {
        ItemSnapshot item;
        uint64_t order = 0;  // later rows are newer
    };

    void Open();
    int TryOpen(std::string& detail);
    void Close();
    void MoveDamagedAside(const std::string& reason);
    void Load();
    // Runs one write; a database found damaged is replaced by one holding this run's records.
    void Write(const std::function<int()>& write);
    int WriteAll();
    int WriteDownload(const ItemSnapshot& item);
    int WriteFavourite(const ItemSnapshot& item);
    int WriteNames(const ItemSnapshot& item);
    int Execute(const char* sql, const std::function<void(sqlite3_stmt*)>& bind);
    static std::vector<ItemSnapshot> Newest(const std::vector<Row>& rows);

    std::filesystem::path _path;
    sqlite3* _database = nullptr;
    std::vector<Row> _downloads;
    std::vector<Row> _favourites;
    uint64_t _nextOrder = 0;
};

}  // namespace catalogue
