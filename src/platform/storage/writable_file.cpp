/*
 * Owns a file descriptor and writes whole blocks to it, asking the FaultInjector in each operation
 * so that failures can be simulated. After Close the object stays usable only for queries: Write
 * and Truncate then throw EBADF, and a second Close does nothing.
 */
#include "platform/storage/writable_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/storage/fault_injector.h"
#include "platform/storage/file_error.h"

namespace platform::storage {

WritableFile::WritableFile(int descriptor, std::filesystem::path path)
    : _descriptor(descriptor), _path(std::move(path)) {}

WritableFile::~WritableFile() {
    // An error from this close is lost; only Close() reports it.
    if (_descriptor >= 0) {
        ::close(_descriptor);
    }
}

void WritableFile::Write(const void* data, size_t size) {
    if (_descriptor < 0) {
        FileError::Throw(EBADF, _path, "Write");
    }
    if (int injected = FaultInjector::Instance().Check(FileOperation::Write, _path)) {
        FileError::Throw(injected, _path);
    }
    const auto* bytes = static_cast<const char*>(data);
    // write may take only part of a block: if 4096 of 10000 bytes go out, the loop continues with
    // the other 5904. A size of zero writes nothing.
    while (size > 0) {
        const ssize_t written = ::write(_descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            FileError::Throw(errno, _path);
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

void WritableFile::Truncate() {
    if (_descriptor < 0) {
        FileError::Throw(EBADF, _path, "Truncate");
    }
    if (int injected = FaultInjector::Instance().Check(FileOperation::Write, _path)) {
        FileError::Throw(injected, _path);
    }
    // ftruncate does not move the file offset; without the seek the next write would leave a gap
    // of zeros at the start.
    if (::ftruncate(_descriptor, 0) != 0 || ::lseek(_descriptor, 0, SEEK_SET) < 0) {
        FileError::Throw(errno, _path);
    }
}

void WritableFile::Close() {
    if (_descriptor < 0) {
        return;
    }
    const int descriptor = _descriptor;
    // Cleared before anything can throw, so the destructor does not close the same number again.
    _descriptor = -1;
    // Thrown only after the real close, so an injected fault does not leak the descriptor.
    const int injected = FaultInjector::Instance().Check(FileOperation::Close, _path);
    // Linux releases the descriptor even when close reports an error: never retry it.
    if (::close(descriptor) != 0 && errno != EINTR) {
        FileError::Throw(errno, _path);
    }
    if (injected != 0) {
        FileError::Throw(injected, _path);
    }
}

}  // namespace platform::storage
