/*
 * Takes an flock without waiting and ties it to the life of an object. Both factories go through
 * OpenLocked and differ in how they report failure: Create throws, TryExisting gives null. Closing
 * the descriptor in the destructor drops the lock, and the file itself stays on disk.
 */
#include "platform/storage/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/file_error.h"

namespace platform::storage {

namespace {

// Gives the locked descriptor, -1 with errno set when the lock is held elsewhere.
int OpenLocked(const std::filesystem::path& path, int flags) {
    // Without O_CLOEXEC a program started by this process would inherit the descriptor and could
    // hold the lock after the object is gone.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return -1;
    }
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        // close may overwrite errno, which Create still needs for its exception.
        errno = error;
        return -1;
    }
    return descriptor;
}

}  // namespace

FileLock::FileLock(int descriptor, std::filesystem::path path)
    : _descriptor(descriptor), _path(std::move(path)) {}

FileLock::~FileLock() {
    ::close(_descriptor);
}

std::unique_ptr<FileLock> FileLock::Create(const std::filesystem::path& path) {
    const int descriptor = OpenLocked(path, O_RDONLY | O_CREAT);
    if (descriptor < 0) {
        FileError::Throw(errno, path, "Lock");
    }
    return std::unique_ptr<FileLock>(new FileLock(descriptor, path));
}

std::unique_ptr<FileLock> FileLock::TryExisting(const std::filesystem::path& path) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, which then gives null too.
    const int descriptor = OpenLocked(path, O_RDONLY | O_NOFOLLOW);
    if (descriptor < 0) {
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(descriptor, path));
}

}  // namespace platform::storage
