#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loaders {

// What a server said identifies one version of an object: sent back in a conditional request,
// it lets the server answer 304 instead of the body. Empty strings mean "not sent".
struct Validators {
    std::string etag;
    std::string lastModified;
    std::optional<int64_t> contentLength;

    // Whether a conditional request can be made with them.
    bool IsConditional() const { return !etag.empty() || !lastModified.empty(); }
    // What a range request sends as If-Range to continue bytes that came with these: the ETag
    // when it is a strong one (a weak one may not be used for ranges), else the Last-Modified
    // date; empty when neither can be used.
    std::string IfRange() const {
        if (!etag.empty() && !etag.starts_with("W/")) {
            return etag;
        }
        return lastModified;
    }
    bool operator==(const Validators&) const = default;
};

}  // namespace loaders
