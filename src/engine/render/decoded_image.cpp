/*
 * Turns a picture file into tightly packed RGBA rows. The path and the size declared in the header
 * are checked first; then SDL2_image decodes the file, the surface is converted to one pixel
 * format and its rows are copied out. The result owns its bytes and holds on to no SDL surface.
 */
#include "engine/render/decoded_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "engine/render/picture_header.h"

namespace engine::render {

namespace {

// IMG_Init keeps process-wide flags without a lock; doing it once up front lets workers decode
// at the same time.
void InitImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

}  // namespace

DecodedImage DecodeImageFile(const std::filesystem::path& path) {
    InitImageOnce();
    std::error_code code;
    // With the error code overload a failed lookup does not throw a file system exception; it ends
    // as an ImageDecodeError like a missing file.
    if (!std::filesystem::is_regular_file(path, code)) {
        throw ImageDecodeError("Picture file not found: " + path.string());
    }
    // A few dozen bytes of the header, before the decoder can be made to take gigabytes.
    if (std::optional<PictureHeader::Size> size = PictureHeader::ReadSize(path)) {
        // Both sides are tested before the product, which is therefore at most 8192 x 8192 when it
        // is computed. 8192 x 2048 is exactly the pixel limit and passes; 8192 x 2049 is refused.
        if (size->width > MaxPictureSide || size->height > MaxPictureSide ||
            size->width * size->height > MaxPicturePixels) {
            throw ImageDecodeError("Picture " + path.string() + " declares " +
                                   std::to_string(size->width) + "x" +
                                   std::to_string(size->height) + " pixels, more than the " +
                                   std::to_string(MaxPicturePixels) + " pixels (" +
                                   std::to_string(MaxPictureSide) + " a side) a picture may have");
        }
    }
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (loaded == nullptr) {
        throw ImageDecodeError("Cannot decode picture " + path.string() + ": " + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface has its own pixels, so the loaded one can go before the result is
    // checked, and the throw below leaks nothing.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        throw ImageDecodeError("Cannot convert picture " + path.string() + ": " + SDL_GetError());
    }
    DecodedImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int row = 0; row < rgba->h; ++row) {
        // The pitch may include padding after each row. A picture 3 pixels wide gives 12 bytes per
        // row, even where the pitch is 16.
        std::memcpy(image.rgba.data() + row * rowBytes, source + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (image.IsEmpty()) {
        throw ImageDecodeError("Picture has no pixels: " + path.string());
    }
    return image;
}

}  // namespace engine::render
