/*
 * Holds an RGBA picture as one byte vector, top row first. The constructor checks the vector
 * against the declared size, so At() needs only a bounds test before it indexes. SavePng() lends
 * those bytes to SDL_image instead of copying them.
 */
#include "engine/render/pixel_buffer.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::render {

PixelBuffer::PixelBuffer(int width, int height, std::vector<uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    // Too few bytes make the whole picture empty: 2 × 2 needs 16, so 15 leave a 0 × 0 buffer.
    if (_rgba.size() < static_cast<size_t>(std::max(0, _width)) * std::max(0, _height) * 4) {
        _width = 0;
        _height = 0;
        _rgba.clear();
    }
}

Rgba8 PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {};
    }
    const int row = _height - 1 - y;  // stored top row first, asked for bottom row first
    // In a picture 4 wide and 3 high, At(1, 0) reads row 2: (2 · 4 + 1) · 4 = byte 36.
    const size_t index = (static_cast<size_t>(row) * _width + x) * 4;
    return {_rgba[index], _rgba[index + 1], _rgba[index + 2], _rgba[index + 3]};
}

bool PixelBuffer::SavePng(const std::filesystem::path& path, std::string* error) const {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    };
    if (IsEmpty()) {
        return fail("Nothing to save: the picture is empty");
    }
    std::error_code code;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), code);
    }
    // The surface borrows _rgba, and freeing it leaves the pixels alone.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_rgba.data()), _width, _height, 32,
                                           _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return fail(std::string("Cannot wrap the pixels: ") + SDL_GetError());
    }
    const int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        return fail("Cannot write " + path.string() + ": " + IMG_GetError());
    }
    return true;
}

}  // namespace engine::render
