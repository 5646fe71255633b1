/*
 * Carries out the app's file calls and turns their failures into typed exceptions. An injected
 * error number takes the same way through FileError as a real errno, except in the two existence
 * tests, which answer false. Files opened for writing are handed out as a WritableFile, while
 * reads and syncs hold their descriptor in a local owner that closes it when an exception leaves.
 * To replace a file so that it survives a power cut, write and close the new one, Sync it, and
 * only then call Replace.
 */
#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/core/service_slots.h"
#include "platform/storage/fault_injector.h"
#include "platform/storage/file_error.h"

namespace platform::storage {

namespace {

void CheckFault(FileOperation operation, const std::filesystem::path& path) {
    if (int injected = FaultInjector::Instance().Check(operation, path)) {
        FileError::Throw(injected, path);
    }
}

bool StatOf(const std::filesystem::path& path, struct stat& info) {
    // stat follows symbolic links, so a link to a missing file counts as nothing there. info is
    // filled only when this gives true, so callers must test the result before reading it.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Owns a descriptor and closes it on every way out of a scope. Release hands it to another owner
// and leaves -1 behind, which keeps the destructor from closing it a second time.
class Descriptor {
public:
    explicit Descriptor(int value) : _value(value) {}
    ~Descriptor() {
        if (_value >= 0) {
            ::close(_value);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _value; }
    int Release() { return std::exchange(_value, -1); }

private:
    int _value;
};

}  // namespace

FileSystem& FileSystem::Instance() {
    return engine::core::ServiceSlots::App().Get<FileSystem>();
}

bool FileSystem::Exists(const std::filesystem::path& path) {
    // A refused or failing lookup reads as "no file", as the app's callers expect.
    if (FaultInjector::Instance().Check(FileOperation::Exists, path) != 0) {
        return false;
    }
    struct stat info;
    return StatOf(path, info) && !S_ISDIR(info.st_mode);
}

bool FileSystem::DirectoryExists(const std::filesystem::path& path) {
    if (FaultInjector::Instance().Check(FileOperation::Exists, path) != 0) {
        return false;
    }
    struct stat info;
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

void FileSystem::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Both ends are asked, so a rule can match either path. A rule that matches both counts one
    // move as two calls.
    CheckFault(FileOperation::Move, from);
    CheckFault(FileOperation::Move, to);
    // RENAME_NOREPLACE makes "a file is already there" an error without a check-then-act race.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return;
    }
    const int error = errno;
    // A rename cannot cross file systems, so the data has to be copied.
    if (error == EXDEV) {
        CopyThenDelete(from, to);
        return;
    }
    if (error == EINVAL) {
        // A file system without RENAME_NOREPLACE: a hard link refuses an existing target too.
        if (::link(from.c_str(), to.c_str()) != 0) {
            // The exception names the path at fault: the target when it is already taken,
            // otherwise the source.
            FileError::Throw(errno, errno == EEXIST ? to : from);
        }
        ::unlink(from.c_str());
        return;
    }
    FileError::Throw(error, error == EEXIST ? to : from);
}

void FileSystem::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    CheckFault(FileOperation::Move, from);
    CheckFault(FileOperation::Move, to);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        FileError::Throw(errno, from);
    }
}

// The copy is made under a name of its own beside the target and renamed into place whole: a
// crash during the copy leaves a stray ".partial-" file, never a partial file at `to` that
// would pass for the whole one.
void FileSystem::CopyThenDelete(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // The source is opened first, so a missing one fails before a temporary file is made.
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0) {
        FileError::Throw(errno, from);
    }
    std::string partial = to.string() + ".partial-XXXXXX";
    // mkostemp writes the chosen name over the X's in `partial`, which later calls rely on. It
    // creates the file with mode 0600, hence the wider mode set afterwards.
    Descriptor target(::mkostemp(partial.data(), O_CLOEXEC));
    if (target.Get() < 0) {
        FileError::Throw(errno, to);
    }
    ::fchmod(target.Get(), 0644);
    // From here `output` owns the descriptor, and the catch block below removes the file by name.
    WritableFile output(target.Release(), partial);
    try {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t count = ::read(source.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                FileError::Throw(errno, from);
            }
            if (count == 0) {
                break;
            }
            output.Write(buffer, static_cast<size_t>(count));
        }
        // Closing comes before the rename, so an exception from it still finds nothing placed at
        // the target.
        output.Close();
        // The target is tested again by the rename itself, since a file may have appeared there
        // during the copy.
        int result = ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without RENAME_NOREPLACE (nor, often, hard links): look, then rename.
            struct stat info;
            if (::lstat(to.c_str(), &info) == 0) {
                FileError::Throw(EEXIST, to);
            }
            result = ::rename(partial.c_str(), to.c_str());
        }
        if (result != 0) {
            const int error = errno;
            FileError::Throw(error, error == EEXIST ? to : std::filesystem::path(partial));
        }
    } catch (...) {
        ::unlink(partial.c_str());
        // The source is deleted only after a successful rename, so it is still there when the move
        // fails here.
        throw;
    }
    ::unlink(from.c_str());
}

void FileSystem::Delete(const std::filesystem::path& path) {
    // An empty path returns before the injector is asked, so it uses up no rule's count.
    if (path.empty()) {
        return;
    }
    CheckFault(FileOperation::Delete, path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        FileError::Throw(errno, path);
    }
}

void FileSystem::Sync(const std::filesystem::path& path) {
    CheckFault(FileOperation::Sync, path);
    // fsync flushes the file's data whichever descriptor wrote it, so a fresh read-only one is
    // enough.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        FileError::Throw(errno, path);
    }
    if (::fsync(file.Get()) != 0) {
        FileError::Throw(errno, path, "Sync");
    }
}

uint64_t FileSystem::FreeSpace(const std::filesystem::path& path) {
    CheckFault(FileOperation::FreeSpace, path);
    // A failure rule wins over the override, and the override wins over the device, which is then
    // not asked at all.
    if (auto injected = FaultInjector::Instance().FreeSpace()) {
        return *injected;
    }
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(path, error);
    if (error) {
        FileError::Throw(error.value(), path);
    }
    // `available` leaves out the blocks reserved for root, which `free` would include.
    return space.available;
}

std::string FileSystem::ReadAllBytes(const std::filesystem::path& path, size_t spareCapacity) {
    CheckFault(FileOperation::Read, path);
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        FileError::Throw(errno, path);
    }
    struct stat info;
    // Only a first guess: it stays 0 when fstat fails or reports no size, as for files under
    // /proc, and the whole content then comes through `tail`.
    size_t expected = 0;
    if (::fstat(file.Get(), &info) == 0 && info.st_size > 0) {
        expected = static_cast<size_t>(info.st_size);
    }
    // Straight into the string: a catalogue index is tens of megabytes.
    std::string bytes;
    // Reserving before resizing lets one allocation hold both the content and the spare room.
    bytes.reserve(expected + spareCapacity);
    bytes.resize(expected);
    size_t filled = 0;
    char tail[1 << 16];
    for (;;) {
        // Past the size we were told, the file has grown: the rest goes through a buffer.
        const bool isInside = filled < expected;
        char* into = isInside ? bytes.data() + filled : tail;
        const size_t room = isInside ? expected - filled : sizeof tail;
        // If a file of 100 bytes grows to 130 meanwhile, the first 100 go straight into the string
        // and the other 30 are read into `tail` and appended. A short read just leads to another
        // round, as only a count of 0 means the end.
        const ssize_t count = ::read(file.Get(), into, room);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            FileError::Throw(errno, path);
        }
        if (count == 0) {
            // Cuts off the unfilled rest when the file shrank: 100 bytes expected but 60 read
            // leaves 60. After growth both numbers are equal and nothing changes.
            bytes.resize(std::min(filled, bytes.size()));
            return bytes;
        }
        if (!isInside) {
            bytes.append(tail, static_cast<size_t>(count));
        }
        filled += static_cast<size_t>(count);
    }
}

void FileSystem::CreateDirectory(const std::filesystem::path& path) {
    CheckFault(FileOperation::CreateDirectory, path);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        FileError::Throw(error.value(), path);
    }
    struct stat info;
    // The result is looked at once more, so a path that holds something other than a folder ends
    // in ENOTDIR even if no error was reported above.
    if (!StatOf(path, info) || !S_ISDIR(info.st_mode)) {
        FileError::Throw(ENOTDIR, path);
    }
}

std::unique_ptr<WritableFile> FileSystem::OpenForWrite(const std::filesystem::path& path) {
    CheckFault(FileOperation::OpenForWrite, path);
    // O_TRUNC drops the old content at the open, before anything new is written. To keep it until
    // the new content is whole, write to another name and use Replace.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        FileError::Throw(errno, path);
    }
    return std::make_unique<WritableFile>(descriptor, path);
}

std::unique_ptr<WritableFile> FileSystem::OpenForAppend(const std::filesystem::path& path) {
    CheckFault(FileOperation::OpenForWrite, path);
    // With O_APPEND the kernel finds the end anew at each write, so data added meanwhile through
    // another descriptor is not overwritten.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        FileError::Throw(errno, path);
    }
    return std::make_unique<WritableFile>(descriptor, path);
}

uint64_t FileSystem::FileSize(const std::filesystem::path& path) {
    // Shares its fault operation with Exists, but here an injected fault throws instead of reading
    // as a missing file.
    CheckFault(FileOperation::Exists, path);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        FileError::Throw(errno, path);
    }
    return static_cast<uint64_t>(info.st_size);
}

}  // namespace platform::storage
