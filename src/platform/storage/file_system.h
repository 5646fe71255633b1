#pragma once

#include "platform/storage/i_file_system.h"

namespace platform::storage {

// The local file system (POSIX calls). Every call asks the FaultInjector first.
class FileSystem : public IFileSystem {
public:
    static FileSystem& Instance();

    bool Exists(const std::filesystem::path& path) override;
    bool DirectoryExists(const std::filesystem::path& path) override;
    void Move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void Delete(const std::filesystem::path& path) override;
    std::string ReadAllBytes(const std::filesystem::path& path, size_t spareCapacity = 0) override;
    void CreateDirectory(const std::filesystem::path& path) override;
    std::unique_ptr<WritableFile> OpenForWrite(const std::filesystem::path& path) override;

private:
    static void CopyThenDelete(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace platform::storage
