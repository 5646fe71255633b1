#pragma once

#include <cstddef>
#include <filesystem>

namespace platform::storage {

// A file open for writing, created or truncated. Writes go straight to the descriptor (the
// callers hand over large blocks), and every failure is typed like the other file calls.
class WritableFile {
public:
    // Takes ownership of an open descriptor.
    WritableFile(int descriptor, std::filesystem::path path);
    ~WritableFile();
    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    void Write(const void* data, size_t size);
    // Drops everything written so far: the file is empty again and writing starts at its start.
    void Truncate();
    // Closing can fail too (a delayed write error): the data is only safe when it returned.
    void Close();
    bool IsOpen() const { return _descriptor >= 0; }
    const std::filesystem::path& Path() const { return _path; }

private:
    int _descriptor;
    std::filesystem::path _path;
};

}  // namespace platform::storage
