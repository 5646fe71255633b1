#pragma once

#include <string>
#include <string_view>

namespace tools::bucket_writer {

// gzip members through zlib. The header carries no file name and a zero time stamp, so the same
// text always gives the same bytes and an incremental build leaves an unchanged copy alone.
class Gzip {
public:
    static std::string Compress(std::string_view bytes);
    // Throws runtime_error when the bytes are not one whole gzip member.
    static std::string Decompress(std::string_view bytes);
};

}  // namespace tools::bucket_writer
