#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace loaders {

// Deletes the temporary files of transfers that never tidied up (the app was killed or crashed
// mid-download). A leftover is a "*.temp" file under the cache folder that
//   - no running transfer owns: each one holds an exclusive lock on its temporary file until it
//     is gone, and the kernel drops the lock of a process that ends, killed or not; a file whose
//     lock is held, by this run or by another instance of the app, is left alone; and
//   - has not been written since `modifiedBefore`: it closes the moment between a transfer
//     creating its file and locking it.
// Resumable parts of cut downloads ("*.part", kept with their validators so that a later run can
// resume them) are never touched, nor is any other file.
class TemporaryFileSweep {
public:
    // How long a temporary file must have been left unwritten before the start-up sweep may
    // take it.
    static constexpr std::chrono::minutes SafeAge{1};

    // Gives how many files it deleted; a folder that is missing or cannot be read deletes
    // nothing, a file that cannot be deleted is skipped. Blocking: call it on a worker.
    static size_t Run(const std::filesystem::path& folder,
                      std::filesystem::file_time_type modifiedBefore);
    // The start-up sweep of the folder, on a worker (files older than SafeAge); logs what it
    // deleted. Returns at once.
    static void StartOnWorker(std::filesystem::path folder);
};

}  // namespace loaders
