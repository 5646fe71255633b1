#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform::storage {

// A file mapped read-only: the page cache's own pages, where a read would copy them into fresh
// memory whose page faults can cost more than the work on them. Only for a file that is replaced
// by a rename or deleted, never rewritten in place, while it is mapped. Asks the FaultInjector
// first, as a read does.
class MappedFile {
public:
    // Null when the file is empty, not a regular file or cannot be mapped (the caller reads it
    // then); throws as FileSystem::ReadAllBytes does when it cannot be opened.
    static std::unique_ptr<MappedFile> Map(const std::filesystem::path& path);

    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view Text() const { return {_start, _size}; }
    // How many bytes after the end, in the rest of its last page, read as zeros.
    size_t ZerosAfterEnd() const;

private:
    MappedFile() = default;

    const char* _start = nullptr;
    size_t _size = 0;
};

}  // namespace platform::storage
