#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/task.h"

namespace loaders {

// Keeps the cache's pictures and texts under a size limit, the least recently used going first.
// Only the keys that IsCounted are counted and ever removed (the catalogue names them: pictures
// and texts; item files, the index and partial downloads never are), and never a key that a live
// loader holds (Hold: the loaders of the cards on screen and of an open page).
//
// The accounting lives in memory and in the cache database's usage table. A file written or
// used changes it in memory at once; the table gets the changes in one transaction at most every
// FlushDelay. When the database does not hold a whole accounting (made afresh after damage, a
// first run, a database in memory), the folder is walked on a worker to make it again, the files'
// modification times standing for their last use. Once the total passes the limit, files are
// removed on a worker, oldest use first, down to EvictTargetPercent of the limit, so that one
// more picture does not start another round at once.
//
// Frame thread, apart from the steps it runs on workers itself.
class CacheLimit {
public:
    static constexpr int64_t DefaultLimitMegabytes = 500;
    static constexpr int64_t BytesPerMegabyte = 1000 * 1000;
    // The stored setting: the limit in megabytes.
    static constexpr std::string_view LimitSettingKey = "CacheLimitMegabytes";
    static constexpr std::chrono::milliseconds FlushDelay{1000};
    static constexpr int64_t EvictTargetPercent = 90;

    // The limit of the files in this content folder, made on first use; another folder closes
    // the one before (a test's fresh folder, a changed setting).
    static CacheLimit& For(const std::filesystem::path& contentFolder);

    // Which keys are counted; none until it is set.
    static void SetCountedKeys(std::function<bool(std::string_view)> isCounted);
    static bool IsCounted(std::string_view key);
    // The limit in bytes: the override (the command line's --cache-limit, checked there), else
    // the stored setting LimitSettingKey in megabytes (below 1 taken as 1), else
    // DefaultLimitMegabytes.
    static void SetLimitOverride(std::optional<int64_t> bytes);
    static int64_t LimitBytes();

    explicit CacheLimit(std::filesystem::path contentFolder);
    // Writes what is still batched, when the folder is still there.
    ~CacheLimit();
    CacheLimit(const CacheLimit&) = delete;
    CacheLimit& operator=(const CacheLimit&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

    // The key is not removed while the returned handle lives (handles of one key add up).
    std::shared_ptr<void> Hold(const std::string& key);
    // A counted file just put in place, of this size.
    void Written(const std::string& key, int64_t bytes);
    // A counted file taken from the cache.
    void Used(const std::string& key);

    int64_t TotalBytes() const;
    // True once the accounting has been read or made again by the walk.
    bool IsReady() const;
    // True while files are being removed on a worker.
    bool IsEvicting() const;
    // Writes the batched changes to the database now.
    void Flush();
    // After files were removed behind the limit's back (a "clear" of the pictures and texts):
    // the accounting is dropped and made again by a walk of the folder on a worker.
    void Recount();

private:
    struct State;

    static void ScheduleFlush(const std::shared_ptr<State>& state);
    static void MaybeEvict(const std::shared_ptr<State>& state);
    static void FlushState(State& state);
    static engine::core::Task<> LoadAccounting(std::shared_ptr<State> state, bool isWalking);
    static engine::core::Task<> FlushLater(std::shared_ptr<State> state);
    static engine::core::Task<> Evict(std::shared_ptr<State> state, int64_t target);

    std::filesystem::path _folder;
    std::shared_ptr<State> _state;
};

}  // namespace loaders
