#pragma once

#include <filesystem>
#include <string_view>

namespace tools::bucket_server {

// The Content-Type of a bucket's file by its extension. The four archive types are the ones
// make-sample-bucket writes (see its README.md).
class MimeTypes {
public:
    static std::string_view ForPath(const std::filesystem::path& file);
};

}  // namespace tools::bucket_server
