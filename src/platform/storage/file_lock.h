#pragma once

#include <filesystem>
#include <memory>

namespace platform::storage {

// An exclusive advisory lock (flock) on a file, held while the object lives. The lock belongs to
// this open of the file: any other open, in this process or another, cannot take it meanwhile,
// and the kernel drops it when its holder ends, killed or not. So a lock that can be taken means
// that nobody is writing the file.
class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the file (creating it when missing) and locks it, waiting for no one: an IOError
    // when another holder has it, and the usual typed errors when it cannot be opened.
    static std::unique_ptr<FileLock> Create(const std::filesystem::path& path);
    // Locks an existing file; null when it is missing or another holder has it.
    static std::unique_ptr<FileLock> TryExisting(const std::filesystem::path& path);

    const std::filesystem::path& Path() const { return _path; }

private:
    FileLock(int descriptor, std::filesystem::path path);

    int _descriptor;
    std::filesystem::path _path;
};

}  // namespace platform::storage
