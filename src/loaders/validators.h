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
    bool operator==(const Validators&) const = default;
};

}  // namespace loaders
