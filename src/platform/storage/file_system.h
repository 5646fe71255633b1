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
    // Opens the file for writing after what it holds (created when missing): every write goes to
    // its end. Faults are those of OpenForWrite.
    std::unique_ptr<WritableFile> OpenForAppend(const std::filesystem::path& path);
    // The file's size in bytes; an IOError when it is missing.
    uint64_t FileSize(const std::filesystem::path& path);
    // Waits until the file's data is on the device (fsync), so that a power cut after a rename
    // cannot leave an empty file under the new name. Slow on some devices: call it on a worker.
    void Sync(const std::filesystem::path& path);
    // Puts `from` in the place of `to` in one step (rename): a reader sees the old file or the
    // new one, never neither. Both in the same folder; `to` may be missing.
    void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
    // The bytes an unprivileged writer may still put on the file system that holds the path
    // (the path must exist). Throws FileError-typed errors like the other calls.
    uint64_t FreeSpace(const std::filesystem::path& path);

private:
    // Move's route when source and target lie on different file systems; it runs after Move's
    // fault checks and makes none itself.
    static void CopyThenDelete(const std::filesystem::path& from, const std::filesystem::path& to);
};

}  // namespace platform::storage
