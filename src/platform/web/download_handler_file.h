#pragma once

#include <filesystem>

namespace platform::web {

enum class FileOnAbort { Keep, Remove };

// Where a request streams its body: the file is created (or truncated) when the transfer
// starts and written on the network thread; the body is never held in memory. It is closed
// before the request reports done.
class DownloadHandlerFile {
public:
    explicit DownloadHandlerFile(std::filesystem::path path,
                                 FileOnAbort onAbort = FileOnAbort::Keep)
        : _path(std::move(path)), _onAbort(onAbort) {}

    const std::filesystem::path& Path() const { return _path; }
    bool IsRemoveFileOnAbort() const { return _onAbort == FileOnAbort::Remove; }

private:
    std::filesystem::path _path;
    FileOnAbort _onAbort;
};

}  // namespace platform::web
