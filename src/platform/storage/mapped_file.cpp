/*
 * Maps a regular, non-empty file read-only and gives its bytes as a view; the object owns the
 * mapping, so a view from Text() must not outlive it.
 */
#include "platform/storage/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/fault_injector.h"
#include "platform/storage/file_error.h"

namespace platform::storage {

std::unique_ptr<MappedFile> MappedFile::Map(const std::filesystem::path& path) {
    if (int injected = FaultInjector::Instance().Check(FileOperation::Read, path)) {
        FileError::Throw(injected, path);
    }
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        FileError::Throw(errno, path);
    }
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        // close may overwrite errno, so the fstat error is saved first.
        const int error = errno;
        ::close(file);
        FileError::Throw(error, path);
    }
    // Only a regular file's size is its length, and an empty one cannot be mapped.
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(file);
        return nullptr;
    }
    const auto size = static_cast<size_t>(info.st_size);
    // The mapping stays valid after the descriptor is closed; MAP_POPULATE reads the pages in now
    // rather than at the first touch.
    void* start = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
    ::close(file);
    if (start == MAP_FAILED) {
        return nullptr;
    }
    auto mapped = std::unique_ptr<MappedFile>(new MappedFile());
    mapped->_start = static_cast<const char*>(start);
    mapped->_size = size;
    return mapped;
}

MappedFile::~MappedFile() {
    ::munmap(const_cast<char*>(_start), _size);
}

size_t MappedFile::ZerosAfterEnd() const {
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t tail = _size % page;
    // With 4096-byte pages, a 10000-byte file has a tail of 1808 and so 2288 zero bytes; an exact
    // multiple of the page size has none.
    return tail == 0 ? 0 : page - tail;
}

}  // namespace platform::storage
