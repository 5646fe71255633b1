/*
 * Keeps a picture as one RGBA surface and hands each renderer an SDL_Texture made from it. The
 * factories meet in FromSurface, which settles the pixel format and uploads at once when a
 * renderer is active. Later draws go through NativeFor, which reuses a copy while its version
 * equals the picture's. Replace swaps the surface, drops the copies and the cached Inspect
 * answers, and raises the version. Renderers may die before the picture, so sweeps over the copies
 * ask Renderer::IsAlive before touching one.
 */
#include "engine/render/texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/frame_signal.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine::render {

namespace {

// Consumes its argument: the result is the same surface when the format already fits, otherwise a
// new one with the input freed. When the conversion fails the input is gone too, so callers must
// go on with the returned pointer alone.
SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

Texture::Texture(SDL_Surface* rgbaSurface)
    : _surface(rgbaSurface), _width(rgbaSurface->w), _height(rgbaSurface->h) {
    // One counter serves all textures, and it is raised before use, so serials start at 1.
    static std::atomic<uint64_t> lastSerial{0};
    _serial = ++lastSerial;
    // Drawing with the picture's own alpha is what every UI picture wants.
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_BLEND);
}

Texture::~Texture() {
    DropNativeTextures();
    SDL_FreeSurface(_surface);
}

TexturePtr Texture::LoadFromFile(const std::filesystem::path& path, std::string* error) {
    try {
        // Only decode errors arrive as exceptions; a null from FromDecoded passes straight
        // through.
        return FromDecoded(DecodeImageFile(path));
    } catch (const ImageDecodeError& failure) {
        if (error != nullptr) {
            *error = failure.what();
        } else {
            core::Log::Error(failure.what());
        }
        return nullptr;
    }
}

TexturePtr Texture::FromDecoded(const DecodedImage& image) {
    // The pixels must fill width × height × 4 bytes: 100 × 50 needs 20000. The cast makes the
    // product size_t, so that it is not worked out in int. A longer buffer is accepted and its
    // tail ignored.
    if (image.IsEmpty() ||
        image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        core::Log::Error(std::string("Cannot create a picture surface: ") + SDL_GetError());
        return nullptr;
    }
    // Copied row by row because the surface's pitch may be larger than the tightly packed source
    // row.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto* target = static_cast<uint8_t*>(surface->pixels);
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(target + row * surface->pitch, image.rgba.data() + row * rowBytes, rowBytes);
    }
    return FromSurface(surface);
}

TexturePtr Texture::FromSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Surface* rgba = ToRgba(surface);
    if (rgba == nullptr) {
        core::Log::Error(std::string("Cannot convert a picture surface: ") + SDL_GetError());
        return nullptr;
    }
    TexturePtr texture(new Texture(rgba));
    // Uploading now keeps the first frame that shows the picture from paying for it.
    if (Renderer* active = Renderer::Active()) {
        // The result is not needed here: a failed upload is logged, the picture is still returned,
        // and NativeFor tries again when next asked.
        texture->NativeFor(active->Native(), active->Id());
    }
    return texture;
}

TexturePtr Texture::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, a));
    return FromSurface(surface);
}

void Texture::SetFilter(TextureFilter filter) {
    if (_filter == filter) {
        return;
    }
    // Copies made later read this field in NativeFor; existing ones are switched in place, without
    // a new upload or version.
    _filter = filter;
    for (auto& copy : _native) {
        if (Renderer::IsAlive(copy.rendererId)) {
            SDL_SetTextureScaleMode(copy.texture, filter == TextureFilter::Linear
                                                      ? SDL_ScaleModeLinear
                                                      : SDL_ScaleModeNearest);
        }
    }
}

// Holds at most one copy per renderer id. A copy uploaded at version 1 no longer matches once the
// picture is at version 2, so it is destroyed and made anew from the surface.
SDL_Texture* Texture::NativeFor(SDL_Renderer* renderer, uint64_t rendererId) {
    auto found = std::find_if(_native.begin(), _native.end(), [&](const NativeCopy& copy) {
        return copy.rendererId == rendererId;
    });
    if (found != _native.end() && found->version == _version) {
        return found->texture;
    }
    if (found != _native.end()) {
        SDL_DestroyTexture(found->texture);
        _native.erase(found);
    }
    // Copies for renderers that are gone were freed with them.
    std::erase_if(_native,
                  [](const NativeCopy& copy) { return !Renderer::IsAlive(copy.rendererId); });
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, _surface);
    if (texture == nullptr) {
        core::Log::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        texture, _filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    _native.push_back({rendererId, texture, _version});
    return texture;
}

void Texture::Replace(SDL_Surface* surface) {
    if (surface == nullptr) {
        return;
    }
    // Converted before anything old is released, so a failure leaves the previous picture, its
    // size and its version in place.
    SDL_Surface* rgba = ToRgba(surface);
    if (rgba == nullptr) {
        return;
    }
    DropNativeTextures();
    SDL_FreeSurface(_surface);
    _surface = rgba;
    SDL_SetSurfaceBlendMode(_surface, SDL_BLENDMODE_BLEND);
    _width = rgba->w;
    _height = rgba->h;
    _inspected.clear();
    ++_version;
    // What shows this picture looks different now.
    core::FrameRequest::RaiseVisual();
}

// Answers are cached by the exact rectangle, so an overlapping or smaller one is scanned on its
// own.
Texture::RegionContent Texture::Inspect(int x, int y, int width, int height) const {
    for (const InspectedRegion& region : _inspected) {
        if (region.x == x && region.y == y && region.width == width && region.height == height) {
            return region.content;
        }
    }
    RegionContent content;
    // An empty rectangle, or one reaching outside the picture, is not scanned: both flags stay
    // false, which claims nothing about its pixels.
    const bool isInside =
        x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= _width && y + height <= _height;
    if (isInside) {
        const auto* pixels = static_cast<const uint8_t*>(_surface->pixels);
        // RGBA32 fixes the order of bytes in memory, so offsets 0 to 3 are r, g, b, a on any
        // machine.
        const uint8_t* first = pixels + static_cast<size_t>(y) * _surface->pitch + x * 4;
        content = {.isOpaque = true,
                   .isUniform = true,
                   .r = first[0],
                   .g = first[1],
                   .b = first[2],
                   .a = first[3]};
        // Stops at the first pixel that settles both answers (text stops at once).
        for (int row = 0; row < height && (content.isOpaque || content.isUniform); ++row) {
            const uint8_t* pixel = pixels + static_cast<size_t>(y + row) * _surface->pitch + x * 4;
            for (int column = 0; column < width; ++column, pixel += 4) {
                // Each flag can only go from true to false. An opaque red pixel followed by an
                // opaque green one leaves isOpaque true and isUniform false, and the scan goes on
                // because a later pixel may still be translucent.
                content.isOpaque = content.isOpaque && pixel[3] == 255;
                content.isUniform = content.isUniform && std::memcmp(pixel, first, 4) == 0;
                if (!content.isOpaque && !content.isUniform) {
                    break;
                }
            }
        }
    }
    // The entry added longest ago goes first; a hit does not move an entry back.
    if (_inspected.size() >= kMaxInspected) {
        _inspected.erase(_inspected.begin());
    }
    _inspected.push_back({x, y, width, height, content});
    return content;
}

void Texture::DropNativeTextures() {
    for (auto& copy : _native) {
        // Destroying a renderer frees its textures, so destroying such a copy here would free it
        // twice.
        if (Renderer::IsAlive(copy.rendererId)) {
            SDL_DestroyTexture(copy.texture);
        }
    }
    _native.clear();
}

}  // namespace engine::render
