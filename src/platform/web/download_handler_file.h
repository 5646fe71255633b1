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

// What identifies the version of an object whose body is going into a file: its answer's ETag
// and Last-Modified (empty when not sent).
struct BodyValidators {
    std::string etag;
    std::string lastModified;

    bool operator==(const BodyValidators&) const = default;
};

// Where a resumable body stands: the bytes of it already in the handler's file, and the validator
// they came with (a strong ETag or a Last-Modified date, sent as If-Range).
struct ResumePoint {
    uint64_t offset = 0;
    std::string ifRange;

    bool operator==(const ResumePoint&) const = default;
};

// Where a request streams its body: the file is created (or truncated) when the transfer
// starts and written on the network thread; the body is never held in memory. It is closed
// before the request reports done.
//
// A resumable body is asked for without content coding, since the byte ranges of a coded body
// are not those of the file, and an error answer's body is dropped rather than written, so that
// the file only ever holds a beginning of the object. Resumed from a point with a validator, it
// asks for the rest ("Range: bytes=N-", "If-Range"): a 206 whose Content-Range continues at N is
// appended (the kept bytes are hashed first when a hash is expected, so the hash covers the whole
// file), a 200 truncates the file and starts over, and a 206 or 416 that does not continue the
// kept bytes ends the transfer as Damaged.
class DownloadHandlerFile {
public:
    explicit DownloadHandlerFile(std::filesystem::path path,
                                 FileOnAbort onAbort = FileOnAbort::Keep,
                                 ExpectedBody expected = {})
        : _path(std::move(path)), _onAbort(onAbort), _expected(std::move(expected)) {}

    const std::filesystem::path& Path() const { return _path; }
    bool IsRemoveFileOnAbort() const { return _onAbort == FileOnAbort::Remove; }
    const ExpectedBody& Expected() const { return _expected; }

    // Before the request is sent.
    void SetResumable(ResumePoint from = {}) {
        _isResumable = true;
        _resume = std::move(from);
    }
    bool IsResumable() const { return _isResumable; }
    // Bytes to continue from: the point's offset when it has a validator, else none.
    uint64_t ResumeOffset() const {
        return _isResumable && !_resume.ifRange.empty() ? _resume.offset : 0;
    }
    const ResumePoint& Resume() const { return _resume; }

private:
    std::filesystem::path _path;
    FileOnAbort _onAbort;
    ExpectedBody _expected;
    bool _isResumable = false;
    ResumePoint _resume;
};

}  // namespace platform::web
