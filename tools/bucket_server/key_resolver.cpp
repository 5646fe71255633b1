/*
 * Turns a request path into a canonical file under the root, or a reason for refusing it. Resolve
 * first checks the key's text, which rejects climbing segments without touching the disk, then
 * follows links and compares the real path with the root fixed at construction, then asks for a
 * regular file. The steps must keep this order: the containment test means something only for a
 * path whose links are already resolved.
 */
#include "key_resolver.h"

#include <stdexcept>
#include <system_error>

namespace tools::bucket_server {

namespace fs = std::filesystem;

namespace {

bool IsWellFormed(std::string_view key) {
    if (key.empty() || key.find('\\') != std::string_view::npos ||
        key.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing slash yield a last, empty segment: for "a/" the second pass has start
    // 2, equal to the size, and the key is refused.
    while (start <= key.size()) {
        const std::size_t slash = key.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? key.size() : slash;
        const std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Compares whole path components, so /data/bucket2 is not inside /data/bucket, as a plain string
// prefix would have it. Both paths must be canonical.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        if (c == candidate.end() || *r != *c) {
            return false;
        }
    }
    return true;
}

}  // namespace

KeyResolver::KeyResolver(const fs::path& root) {
    std::error_code error;
    _root = fs::canonical(root, error);
    if (error || !fs::is_directory(_root)) {
        throw std::invalid_argument("the bucket root is not a folder: " + root.string());
    }
}

ResolvedKey KeyResolver::Resolve(std::string_view requestPath) const {
    if (requestPath.empty() || requestPath.front() != '/') {
        return {Resolution::Rejected, {}};
    }
    std::string_view key = requestPath.substr(1);
    if (key.empty()) {
        return {Resolution::NotFound, {}};  // no listings
    }
    if (key.back() == '/') {
        // A folder asked for as such: there are no listings, but the key itself is fine.
        key.remove_suffix(1);
        // "/v12/" is NotFound, but "/v12//" still has an empty segment and is Rejected.
        return {IsWellFormed(key) ? Resolution::NotFound : Resolution::Rejected, {}};
    }
    if (!IsWellFormed(key)) {
        return {Resolution::Rejected, {}};
    }
    std::error_code error;
    // Links are followed, then the real path must still lie under the root.
    const fs::path file = fs::canonical(_root / fs::path(std::string(key)), error);
    if (error) {
        return {Resolution::NotFound, {}};
    }
    if (!IsInside(_root, file)) {
        return {Resolution::Forbidden, {}};
    }
    if (!fs::is_regular_file(file, error)) {
        return {Resolution::NotFound, {}};
    }
    return {Resolution::Found, file};
}

}  // namespace tools::bucket_server
