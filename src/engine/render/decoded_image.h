#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::render {

// A picture decoded into memory and not yet known to any renderer. Plain data, so decoding can
// run on a worker and the result can cross threads; Texture::FromDecoded uploads it on the frame
// thread.
struct DecodedImage {
    int width = 0;
    int height = 0;
    // Four bytes per pixel in R, G, B, A order (straight alpha); rows from the top of the picture,
    // as the file stores them.
    std::vector<uint8_t> rgba;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Thrown when a picture file is missing or cannot be decoded; the message names the file.
class ImageDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 4096 x 4096 RGBA is 64 MiB decoded: far above any preview or screenshot, far below what a
// phone runs out of.
inline constexpr int64_t MaxPictureSide = 8192;
inline constexpr int64_t MaxPicturePixels = int64_t(4096) * 4096;

// The most pixels a decoded picture may keep along each axis.
struct PictureBounds {
    int width = 0;
    int height = 0;
};

// Decodes a PNG, JPEG or WebP file with SDL2_image. Safe on any thread. A picture whose header
// declares more than MaxPictureSide pixels a side or MaxPicturePixels in all is refused before
// any decoding (a few kilobytes of compressed zeros can claim gigabytes).
//
// With `bounds`, a larger picture is shrunk to fit inside them, keeping its proportions (each
// new pixel the average of the pixels it covers, weighted by their alpha): a view that shows a
// 4096 x 4096 picture in a few hundred pixels then keeps a texture of its own size, not 64 MiB.
// Smaller pictures keep their size. Bounds below 1 pixel count as 1.
DecodedImage DecodeImageFile(const std::filesystem::path& path,
                             std::optional<PictureBounds> bounds = std::nullopt);

// The size a width x height picture gets inside `bounds` (see DecodeImageFile).
PictureBounds FitInside(int width, int height, PictureBounds bounds);

}  // namespace engine::render
