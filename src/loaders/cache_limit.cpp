/*
 * Keeps count of the size and last use of cached files and deletes the least recently used ones
 * when their total passes a limit. LoadAccounting fills the entries from the database or, when
 * that is incomplete, from a walk of the folder. Written and Used then update them and mark the
 * keys, which a delayed flush writes in one batch. MaybeEvict starts Evict, which deletes on a
 * worker. The coroutines share State, so it can outlive its CacheLimit; isClosed tells them to
 * stop. SetCountedKeys has to come before For, because the walk copies the test it finds.
 */
#include "loaders/cache_limit.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/cancellation_source.h"
#include "engine/core/delay.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_extensions.h"
#include "engine/core/worker_pool.h"
#include "loaders/cache_database.h"
#include "loaders/file_loader.h"
#include "platform/storage/stored_settings.h"

namespace loaders {

namespace fs = std::filesystem;
using engine::core::Task;
using Usage = CacheDatabase::Usage;

namespace {

// Shared by all instances and empty until SetCountedKeys; while it is empty no key counts.
std::function<bool(std::string_view)>& CountedKeys() {
    static std::function<bool(std::string_view)> isCounted;
    return isCounted;
}

std::optional<int64_t>& LimitOverride() {
    static std::optional<int64_t> bytes;
    return bytes;
}

int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Every counted file below the folder, its modification time standing for its last use. Runs on
// a worker; a file that goes meanwhile is left out.
std::vector<Usage> Walk(const fs::path& folder,
                        const std::function<bool(std::string_view)>& isCounted) {
    std::vector<Usage> found;
    const int64_t now = NowMilliseconds();
    std::error_code error;
    // No test or no folder gives an empty list, not an error.
    if (!isCounted || !fs::is_directory(folder, error)) {
        return found;
    }
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        // Forward slashes on every platform, as in the keys: "content/a/b.png" below "content"
        // gives "a/b.png". Joining folder and key leads back to the file.
        const std::string key = it->path().lexically_relative(folder).generic_string();
        if (key.empty() || !isCounted(key)) {
            continue;
        }
        const std::uintmax_t size = it->file_size(error);
        const fs::file_time_type changed = it->last_write_time(error);
        if (error) {
            error.clear();
            continue;
        }
        // The file clock's time as the system clock's, by their offset now.
        const auto sinceChange = fs::file_time_type::clock::now() - changed;
        // A file changed 5 seconds ago, with now at 1000000, gets the stamp 995000.
        const int64_t stamp =
            now - std::chrono::duration_cast<std::chrono::milliseconds>(sinceChange).count();
        found.push_back({key, static_cast<int64_t>(size), stamp});
    }
    return found;
}

}  // namespace

// Held by shared_ptr, so that a coroutine or worker job still under way keeps it alive after the
// CacheLimit is gone.
struct CacheLimit::State {
    struct Entry {
        int64_t bytes = 0;
        int64_t lastUsed = 0;
    };

    fs::path folder;
    mutable std::mutex mutex;
    // Guarded by the mutex: the eviction on a worker reads and changes them.
    std::unordered_map<std::string, Entry> entries;
    // Live holds per key. A count that reaches 0 is erased, so containing the key means held.
    std::unordered_map<std::string, int> held;
    // Keys whose rows await the next flush. A key is in one of the two sets at most, and a changed
    // key has an entry, which FlushState relies on.
    std::unordered_set<std::string> changed;
    std::unordered_set<std::string> removed;
    // The sum of the entries' bytes; change it together with them, under one lock.
    int64_t total = 0;
    // Frame thread only.
    int64_t lastStamp = 0;
    bool isReady = false;
    bool isEvicting = false;
    bool isFlushScheduled = false;
    // The walk is done, but its rows are not stored yet; FlushState sets the database's flag after
    // them.
    bool isMarkingComplete = false;
    bool isClosed = false;
    engine::core::CancellationSource source;

    // A stamp later than every one given before: two uses in one millisecond keep their order.
    int64_t NextStamp() {
        // With lastStamp 5000, a clock at 5000 gives 5001 and one at 6000 gives 6000. A clock set
        // back to 4000 still gives 5001.
        lastStamp = std::max(lastStamp + 1, NowMilliseconds());
        return lastStamp;
    }
    // The mutex is held.
    void Put(const std::string& key, int64_t bytes, int64_t lastUsed) {
        // A new key starts with 0 bytes, so the difference is its full size; a file that grows
        // from 300 to 500 adds 200.
        Entry& entry = entries[key];
        total += bytes - entry.bytes;
        entry = {bytes, lastUsed};
        changed.insert(key);
        removed.erase(key);
    }
};

void CacheLimit::SetCountedKeys(std::function<bool(std::string_view)> isCounted) {
    CountedKeys() = std::move(isCounted);
}

bool CacheLimit::IsCounted(std::string_view key) {
    const auto& isCounted = CountedKeys();
    return isCounted && isCounted(key);
}

void CacheLimit::SetLimitOverride(std::optional<int64_t> bytes) {
    LimitOverride() = bytes;
}

// The override may be 0, and a negative one counts as 0. The stored setting is at least one
// megabyte, so a stored 0 does not empty the cache.
int64_t CacheLimit::LimitBytes() {
    if (LimitOverride()) {
        return std::max<int64_t>(*LimitOverride(), 0);
    }
    const int32_t megabytes = platform::storage::StoredSettings::Instance().GetInt(
        LimitSettingKey, static_cast<int32_t>(DefaultLimitMegabytes));
    return std::max<int64_t>(megabytes, 1) * BytesPerMegabyte;
}

CacheLimit& CacheLimit::For(const fs::path& contentFolder) {
    // Made before ours, so that it is destroyed after ours, whose destructor writes to it.
    CacheDatabase::For(contentFolder);
    static std::unique_ptr<CacheLimit> open;
    if (!open || open->_folder != contentFolder) {
        // The old one has to close first: its destructor flushes, which can switch
        // CacheDatabase::For back to the old folder. The new one's LoadAccounting then asks for
        // its own folder again.
        open.reset();
        open = std::make_unique<CacheLimit>(contentFolder);
    }
    return *open;
}

CacheLimit::CacheLimit(fs::path contentFolder)
    : _folder(std::move(contentFolder)), _state(std::make_shared<State>()) {
    // Set before LoadAccounting, which reads it; taken from _folder because the argument has been
    // moved from.
    _state->folder = _folder;
    engine::core::TaskExtensions::DontIgnoreException(LoadAccounting(_state, false));
}

CacheLimit::~CacheLimit() {
    // Set before the cancel, so that a coroutine resumed by it finds the state closed. The last
    // flush here writes what a cancelled FlushLater leaves.
    _state->isClosed = true;
    _state->source.Cancel();
    std::error_code error;
    if (fs::is_directory(CacheDatabase::PathFor(_folder).parent_path(), error)) {
        FlushState(*_state);
    }
}

// Eviction passes over the key until the last copy of the handle goes. Holds add up: with two
// loaders on one key, the first to finish only lowers the count to 1.
std::shared_ptr<void> CacheLimit::Hold(const std::string& key) {
    {
        std::lock_guard lock(_state->mutex);
        ++_state->held[key];
    }
    std::weak_ptr<State> weak = _state;
    // The deleter runs although the pointer is null, so a handle tests false while it holds. The
    // weak pointer lets a handle outlive the CacheLimit.
    return std::shared_ptr<void>(nullptr, [weak, key](void*) {
        if (auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            auto found = state->held.find(key);
            if (found != state->held.end() && --found->second <= 0) {
                state->held.erase(found);
            }
        }
    });
}

// Gives the file's new full size, not what was added. The stamp is taken outside the lock because
// lastStamp belongs to the frame thread.
void CacheLimit::Written(const std::string& key, int64_t bytes) {
    const int64_t stamp = _state->NextStamp();
    {
        std::lock_guard lock(_state->mutex);
        _state->Put(key, bytes, stamp);
    }
    ScheduleFlush(_state);
    MaybeEvict(_state);
}

void CacheLimit::Used(const std::string& key) {
    const int64_t stamp = _state->NextStamp();
    {
        std::lock_guard lock(_state->mutex);
        auto found = _state->entries.find(key);
        if (found != _state->entries.end()) {
            // Only the stamp moves; the size and total stay. An eviction already under way sees
            // the new stamp and keeps the file.
            found->second.lastUsed = stamp;
            _state->changed.insert(key);
        } else {
            // Not known yet (the walk is still under way, or an earlier run's file went
            // uncounted): counted at its size now.
            std::error_code error;
            const std::uintmax_t size = fs::file_size(_state->folder / key, error);
            // No file, so no entry and nothing to flush.
            if (error) {
                return;
            }
            _state->Put(key, static_cast<int64_t>(size), stamp);
        }
    }
    ScheduleFlush(_state);
}

// Locked, because an eviction on the worker lowers the total as it goes.
int64_t CacheLimit::TotalBytes() const {
    std::lock_guard lock(_state->mutex);
    return _state->total;
}

bool CacheLimit::IsReady() const {
    return _state->isReady;
}

bool CacheLimit::IsEvicting() const {
    return _state->isEvicting;
}

void CacheLimit::Flush() {
    FlushState(*_state);
}

void CacheLimit::Recount() {
    {
        std::lock_guard lock(_state->mutex);
        for (const auto& [key, entry] : _state->entries) {
            _state->removed.insert(key);
        }
        // The changed keys go together with the entries: FlushState looks each one up with at(),
        // which throws for a missing entry.
        _state->entries.clear();
        _state->changed.clear();
        _state->total = 0;
    }
    FlushState(*_state);
    // After the flush, which may itself set the flag when an earlier walk has just ended. With
    // isReady false, nothing is evicted until the new walk is in.
    CacheDatabase::For(_folder).SetUsageComplete(false);
    _state->isReady = false;
    engine::core::TaskExtensions::DontIgnoreException(LoadAccounting(_state, true));
}

// Copies the marked rows under the mutex and writes them without it, so the worker does not wait
// for the database.
void CacheLimit::FlushState(State& state) {
    std::vector<Usage> changed;
    std::vector<std::string> removed;
    {
        std::lock_guard lock(state.mutex);
        for (const std::string& key : state.changed) {
            const State::Entry& entry = state.entries.at(key);
            changed.push_back({key, entry.bytes, entry.lastUsed});
        }
        removed.assign(state.removed.begin(), state.removed.end());
        state.changed.clear();
        state.removed.clear();
    }
    std::error_code error;
    if (!fs::is_directory(CacheDatabase::PathFor(state.folder).parent_path(), error)) {
        return;  // the cache folder went (a cleared cache): nothing to keep
    }
    CacheDatabase& database = CacheDatabase::For(state.folder);
    database.StoreUsage(changed, removed);
    // Only after the rows are handed over: a run that ended between the two would otherwise leave
    // a table marked complete without them.
    if (state.isMarkingComplete) {
        state.isMarkingComplete = false;
        database.SetUsageComplete(true);
    }
}

// One flush waits at a time, so a burst of writes within FlushDelay becomes one transaction.
void CacheLimit::ScheduleFlush(const std::shared_ptr<State>& state) {
    if (state->isFlushScheduled || state->isClosed) {
        return;
    }
    state->isFlushScheduled = true;
    engine::core::TaskExtensions::DontIgnoreException(FlushLater(state));
}

Task<> CacheLimit::FlushLater(std::shared_ptr<State> state) {
    try {
        auto delay = engine::core::Delay(FlushDelay, state->source.Token());
        co_await delay;
    } catch (const engine::core::OperationCanceledError&) {
        co_return;  // closed: the destructor writes what is left
    }
    // Cleared before the flush, so that a later change can schedule the next one.
    state->isFlushScheduled = false;
    if (!state->isClosed) {
        FlushState(*state);
    }
}

// Does nothing before the accounting is loaded, since a partial total says little about the limit,
// nor while another eviction runs.
void CacheLimit::MaybeEvict(const std::shared_ptr<State>& state) {
    if (!state->isReady || state->isEvicting || state->isClosed) {
        return;
    }
    const int64_t limit = LimitBytes();
    {
        std::lock_guard lock(state->mutex);
        if (state->total <= limit) {
            return;
        }
    }
    // The target is a share of the limit in whole hundredths: a limit of 250 gives 2 times the
    // percentage. Below 100 it is 0, and whatever is not held goes.
    state->isEvicting = true;
    engine::core::TaskExtensions::DontIgnoreException(
        Evict(state, limit / 100 * EvictTargetPercent));
}

Task<> CacheLimit::Evict(std::shared_ptr<State> state, int64_t target) {
    // The job owns a reference to the state, so closing the CacheLimit does not pull it away from
    // the worker.
    auto job = [state, target] {
        std::vector<std::pair<int64_t, std::string>> order;
        {
            std::lock_guard lock(state->mutex);
            order.reserve(state->entries.size());
            for (const auto& [key, entry] : state->entries) {
                order.emplace_back(entry.lastUsed, key);
            }
        }
        // Oldest stamp first; equal stamps go by key. The list is a copy, so each file is checked
        // again below before it is deleted.
        std::sort(order.begin(), order.end());
        size_t count = 0;
        for (const auto& [stamp, key] : order) {
            // Taken per file: a loader made meanwhile holds its key before it looks for the file.
            std::lock_guard lock(state->mutex);
            if (state->total <= target) {
                break;
            }
            auto found = state->entries.find(key);
            // Used again since the list was made, or held by a live loader: kept.
            if (found == state->entries.end() || found->second.lastUsed != stamp ||
                state->held.contains(key)) {
                continue;
            }
            const fs::path path = state->folder / key;
            std::error_code error;
            fs::remove(path, error);
            // An error with the file gone counts as removed. A file that is still there keeps its
            // entry and its bytes.
            if (error && fs::exists(path)) {
                continue;
            }
            fs::remove(FileLoader::RecordPath(path), error);
            // Before the erase, which ends the iterator.
            state->total -= found->second.bytes;
            state->entries.erase(found);
            // Moves the key from one set to the other, so the next flush deletes its row and does
            // not look for its entry.
            state->changed.erase(key);
            state->removed.insert(key);
            ++count;
        }
        return count;
    };
    size_t count = 0;
    try {
        auto evicting = engine::core::RunOnWorker(std::move(job));
        count = co_await evicting;
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
    }
    // Reached after an exception too; left set, it would block every later eviction.
    state->isEvicting = false;
    if (state->isClosed) {
        co_return;
    }
    if (count > 0) {
        engine::core::Log::Info("The cache limit removed " + std::to_string(count) +
                                " pictures and texts, the least recently used");
    }
    // Also with a count of 0, because files removed before an exception still have rows to delete.
    ScheduleFlush(state);
}

Task<> CacheLimit::LoadAccounting(std::shared_ptr<State> state, bool isWalking) {
    CacheDatabase& database = CacheDatabase::For(state->folder);
    // The stored rows are used only when they are marked as complete; otherwise, or when Recount
    // asks, the folder itself is walked.
    if (!isWalking && !database.IsInMemory() && database.IsUsageComplete()) {
        const std::vector<Usage> rows = database.ReadUsage();
        std::lock_guard lock(state->mutex);
        for (const Usage& row : rows) {
            // What was written or used before this read is newer.
            if (!state->entries.contains(row.key)) {
                // Not through Put: the row comes from the database, so it needs no writing back.
                state->entries[row.key] = {row.bytes, row.lastUsed};
                state->total += row.bytes;
            }
            // Stamps given from now on come after the stored ones, even if the clock was set back
            // between runs.
            state->lastStamp = std::max(state->lastStamp, row.lastUsed);
        }
    } else {
        // Folder and test are copied, so the worker reads nothing that the frame thread may
        // change.
        auto job = [folder = state->folder, isCounted = CountedKeys()] {
            return Walk(folder, isCounted);
        };
        std::vector<Usage> found;
        try {
            auto walking = engine::core::RunOnWorker(std::move(job));
            found = co_await walking;
        } catch (const std::exception& error) {
            engine::core::Log::Exception(error);
        }
        // The destructor has already done the last flush, so the result is dropped.
        if (state->isClosed) {
            co_return;
        }
        {
            std::lock_guard lock(state->mutex);
            for (const Usage& row : found) {
                if (!state->entries.contains(row.key)) {
                    // Through Put, which marks the row for writing, as the database may not have
                    // it yet.
                    state->Put(row.key, row.bytes, row.lastUsed);
                }
                state->lastStamp = std::max(state->lastStamp, row.lastUsed);
            }
        }
        state->isMarkingComplete = true;
        ScheduleFlush(state);
    }
    // Set before MaybeEvict, which otherwise returns at once. Files written during the loading
    // meet the limit here for the first time.
    state->isReady = true;
    MaybeEvict(state);
}

}  // namespace loaders
