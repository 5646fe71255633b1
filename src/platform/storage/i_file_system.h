#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/text_encoding.h"
#include "platform/storage/writable_file.h"

namespace platform::storage {

// The file calls the app makes. Failures throw IOError (with the OS error number and its
// condition) or AccessDeniedError; "exists" never throws.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // A file (not a folder) is at the path. A missing or empty path is false.
    virtual bool Exists(const std::filesystem::path& path) = 0;
    virtual bool DirectoryExists(const std::filesystem::path& path) = 0;
    // Fails with an IOError when a file is already at `to`.
    virtual void Move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Deletes the file if one is there; a missing file is no failure.
    virtual void Delete(const std::filesystem::path& path) = 0;
    // The whole file. spareCapacity: bytes of room left after the content (a parser's padding),
    // so that the caller need not copy it.
    virtual std::string ReadAllBytes(const std::filesystem::path& path,
                                     size_t spareCapacity = 0) = 0;
    // Creates the folder and its missing parents; an existing folder is no failure.
    virtual void CreateDirectory(const std::filesystem::path& path) = 0;
    // Creates or truncates the file.
    virtual std::unique_ptr<WritableFile> OpenForWrite(const std::filesystem::path& path) = 0;

    // The whole text as UTF-8, by the byte-order-mark rule of TextDecoder.
    std::string ReadAllText(const std::filesystem::path& path,
                            TextEncoding encoding = TextEncoding::Utf8);
};

}  // namespace platform::storage
