/*
 * Writes a one-colour PNG through a temporary SDL surface, throwing std::runtime_error when the
 * surface cannot be made or the file cannot be saved.
 */
#include "picture_files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

namespace testing_support {

void PictureFiles::WritePng(const std::filesystem::path& path, int width, int height,
                            uint32_t rgba) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Cannot make a test picture: ") + SDL_GetError());
    }
    // The colour is already in the surface's RGBA8888 layout: 0x3080C0FF is red 0x30, green 0x80,
    // blue 0xC0, alpha 0xFF.
    SDL_FillRect(surface, nullptr, rgba);
    int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is checked, so the throw below leaks nothing.
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("Cannot write " + path.string() + ": " + IMG_GetError());
    }
}

}  // namespace testing_support
