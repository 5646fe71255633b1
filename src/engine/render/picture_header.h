#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine::render {

// The pixel size a picture file declares in its header, read without decoding it. A file from
// the content server can claim 60000 × 60000 pixels in a few kilobytes of compressed zeros;
// decoding it would take gigabytes, so the size is checked before the decoder runs.
class PictureHeader {
public:
    struct Size {
        int64_t width = 0;
        int64_t height = 0;
    };

    // The declared size of a PNG, JPEG, WebP, GIF or BMP file; none for another format, a file
    // too short to hold its header or a file that cannot be opened (the decoder then decides).
    static std::optional<Size> ReadSize(const std::filesystem::path& path);
};

}  // namespace engine::render
