#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loaders/rebuildable_database.h"
#include "loaders/validators.h"

struct sqlite3;

namespace loaders {

// The cache folder's own database (WAL): what the loaders know of the cached objects. The cache
// may be cleared at any time, so a missing, damaged or unwritable file means "nothing is known",
// never a failure: a damaged file is deleted and made afresh, a folder where none can be made
// gives a database in memory for this run, and a statement that fails is logged and answers
// as if nothing were stored. The one owner of the file; nothing else opens it. Frame thread.
//
//   meta(name TEXT PRIMARY KEY, value INTEGER)      "index_generation": bumped by every new
//                                                   catalogue index put in place
//   validators(key TEXT PRIMARY KEY,                the object's key in the bucket
//              etag TEXT, last_modified TEXT,       as the server sent them ('' when not sent)
//              content_length INTEGER,              NULL when not sent
//              seen_in_index INTEGER,               the index generation at which the cached
//                                                   file was last fetched or revalidated
//              revalidated_at INTEGER)              Unix seconds of that
//   parts(key TEXT PRIMARY KEY,                     an item file whose transfer was cut: its
//         etag TEXT, last_modified TEXT,            part beside the target holds a beginning
//         kept_at INTEGER)                          of the object, which came with these (Unix
//                                                   seconds of the cut)
//   usage(key TEXT PRIMARY KEY,                     a picture or text under the cache limit
//         bytes INTEGER, last_used INTEGER)         its size and when it was last written or
//                                                   used (CacheLimit's stamps, milliseconds)
//   meta "usage_complete" = 1                       usage lists every counted file of the
//                                                   folder (not so in a database made afresh)
class CacheDatabase {
public:
    static constexpr const char* FileName = "cache.sqlite3";

    struct Record {
        Validators validators;
        int64_t seenInIndex = 0;
        int64_t revalidatedAt = 0;
    };
    struct Usage {
        std::string key;
        int64_t bytes = 0;
        int64_t lastUsed = 0;
    };

    // The database of the objects kept in this content folder, opened on first use; another
    // folder closes the one open before (a test's fresh folder, a changed setting).
    static CacheDatabase& For(const std::filesystem::path& contentFolder);
    // Beside the content folder, not in it: no key of the bucket can name it, and the folder
    // holds the bucket's objects only.
    static std::filesystem::path PathFor(const std::filesystem::path& contentFolder);

    // An empty path gives a database in memory.
    explicit CacheDatabase(const std::filesystem::path& path);
    ~CacheDatabase();
    CacheDatabase(const CacheDatabase&) = delete;
    CacheDatabase& operator=(const CacheDatabase&) = delete;

    bool IsInMemory() const { return _database.IsInMemory(); }
    const std::filesystem::path& Path() const { return _path; }

    std::optional<Record> Find(const std::string& key);
    // The validators of a file just put in place (or confirmed by a 304), seen in the current
    // index generation.
    void Store(const std::string& key, const Validators& validators);
    // A 304: the stored validators stand, seen in the current generation.
    void MarkRevalidated(const std::string& key);
    void Forget(const std::vector<std::string>& keys);

    // The validators that the kept part of a cut transfer came with; none when no part is known.
    std::optional<Validators> FindPart(const std::string& key);
    void StorePart(const std::string& key, const Validators& validators);
    void ForgetPart(const std::string& key);

    // 0 until the first new index is put in place.
    int64_t IndexGeneration();
    // A new index is in place: every cached item file is due one revalidation.
    int64_t AdvanceIndexGeneration();

    // The cache limit's accounting. ReadUsage gives nothing when the table cannot be read.
    std::vector<Usage> ReadUsage();
    // One transaction: the changed rows written, the removed keys' rows deleted.
    void StoreUsage(const std::vector<Usage>& changed, const std::vector<std::string>& removed);
    bool IsUsageComplete();
    // Whether usage lists every counted file; a walk under way clears it.
    void SetUsageComplete(bool isComplete);

private:
    // Runs SQL; logs and gives false when it fails.
    bool Execute(const char* sql);
    void LogFailure(const char* what);

    std::filesystem::path _path;
    RebuildableDatabase _database;
};

}  // namespace loaders
