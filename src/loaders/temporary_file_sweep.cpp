/*
 * Walks a folder tree and deletes old temporary files that nobody has locked. IsLeftover tests
 * type, extension and age first, so a lock is tried only on files that pass, and DeleteIfUnowned
 * then removes them.
 */
#include "loaders/temporary_file_sweep.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "platform/storage/file_lock.h"

namespace loaders {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view TemporaryExtension = ".temp";

// With a cutoff one minute back, a file written 90 seconds ago passes and one written 30 seconds
// ago does not. A file whose time cannot be read is kept.
bool IsLeftover(const fs::directory_entry& entry, fs::file_time_type modifiedBefore) {
    std::error_code error;
    if (!entry.is_regular_file(error) || entry.path().extension() != TemporaryExtension) {
        return false;
    }
    const fs::file_time_type modified = entry.last_write_time(error);
    return !error && modified < modifiedBefore;
}

// Deleted while locked, so no transfer can take the file between the test and the deletion.
bool DeleteIfUnowned(const fs::path& path) {
    // Held until the function returns, so past the unlink.
    auto lock = platform::storage::FileLock::TryExisting(path);
    return lock != nullptr && ::unlink(path.c_str()) == 0;
}

}  // namespace

size_t TemporaryFileSweep::Run(const fs::path& folder, fs::file_time_type modifiedBefore) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    size_t deleted = 0;
    // Errors land in `error` instead of being thrown: a folder that cannot be opened gives no
    // round at all, and a failed step ends the walk with the count so far.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (IsLeftover(*it, modifiedBefore) && DeleteIfUnowned(it->path())) {
            ++deleted;
        }
    }
    return deleted;
}

void TemporaryFileSweep::StartOnWorker(fs::path folder) {
    engine::core::WorkerPool::Instance().Enqueue([folder = std::move(folder)] {
        // The cutoff is taken when the job runs, not when it is queued.
        const size_t deleted = Run(folder, fs::file_time_type::clock::now() - SafeAge);
        if (deleted > 0) {
            engine::core::Log::Info("Deleted " + std::to_string(deleted) +
                                    " temporary files left by interrupted downloads in " +
                                    folder.string());
        }
    });
}

}  // namespace loaders
