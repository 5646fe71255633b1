#pragma once

#include <filesystem>
#include <string_view>

namespace tools::bucket_server {

enum class Resolution {
    Found,      // a regular file inside the root
    NotFound,   // nothing there, or a folder
    Rejected,   // a malformed key: "..", ".", empty segments, backslashes, NUL
    Forbidden,  // the key names a link that leads outside the root
};

struct ResolvedKey {
    Resolution resolution = Resolution::NotFound;
    std::filesystem::path file;
};

// Maps a request path ("/v12/objectsList.json", already percent-decoded) to a file under the
// bucket's root, and refuses every key that could reach outside it.
class KeyResolver {
public:
    // Throws invalid_argument when the root is not an existing folder.
    explicit KeyResolver(const std::filesystem::path& root);

    ResolvedKey Resolve(std::string_view requestPath) const;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;  // canonical
};

}  // namespace tools::bucket_server
