#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::web {

enum class FileOnAbort { Keep, Remove };

// What a body must be when its source says so beforehand: a body that arrives whole but differs
// ends the transfer as Damaged. The hash is taken while the body streams, never by reading the
// file again.
struct ExpectedBody {
    std::optional<uint64_t> size;
    std::string sha256;  // 64 lower-case hex digits; empty when none is known

    bool IsKnown() const { return size.has_value() || !sha256.empty(); }
    bool operator==(const ExpectedBody&) const = default;
};

// Where a request streams its body: the file is created (or truncated) when the transfer
// starts and written on the network thread; the body is never held in memory. It is closed
// before the request reports done.
class DownloadHandlerFile {
public:
    explicit DownloadHandlerFile(std::filesystem::path path,
                                 FileOnAbort onAbort = FileOnAbort::Keep,
                                 ExpectedBody expected = {})
        : _path(std::move(path)), _onAbort(onAbort), _expected(std::move(expected)) {}

    const std::filesystem::path& Path() const { return _path; }
    bool IsRemoveFileOnAbort() const { return _onAbort == FileOnAbort::Remove; }
    const ExpectedBody& Expected() const { return _expected; }

private:
    std::filesystem::path _path;
    FileOnAbort _onAbort;
    ExpectedBody _expected;
};

}  // namespace platform::web
