#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/decoded_image.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine::render {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

enum class TextureFilter { Linear, Nearest };

// A picture that renderers can draw. It keeps its pixels in an RGBA surface (the software and
// headless path draws straight from it and tests can read it back) and creates the SDL_Texture
// for a renderer the first time it is drawn there, or at once for the active renderer.
//
// Frame thread only: create, draw and drop textures on the frame thread. To load on a worker,
// decode there (DecodeImageFile) and call FromDecoded on the frame thread.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null when the file is missing or undecodable; the reason goes to *error when given,
    // otherwise to the log.
    static TexturePtr LoadFromFile(const std::filesystem::path& path, std::string* error = nullptr);
    // Null for an empty picture.
    static TexturePtr FromDecoded(const DecodedImage& image);
    // Takes ownership of the surface (any format; converted to RGBA). Null for a null surface.
    static TexturePtr FromSurface(SDL_Surface* surface);
    // A width × height texture of one colour (bytes r, g, b, a).
    static TexturePtr Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFilter Filter() const { return _filter; }
    void SetFilter(TextureFilter filter);

    // The RGBA pixels (format SDL_PIXELFORMAT_RGBA32), rows from the top.
    SDL_Surface* Surface() const { return _surface; }
    // The SDL_Texture of this picture for the renderer, created on first use.
    SDL_Texture* NativeFor(SDL_Renderer* renderer, uint64_t rendererId);

    // Bumped whenever the pixels are replaced; renderer textures are re-created from it.
    uint64_t Version() const { return _version; }
    // Unique for the program's life, unlike an address: a picture freed and another one made
    // where it was still differ (what the renderer compares frames by).
    uint64_t Serial() const { return _serial; }
    // Replaces the pixels (same or another size); renderer copies are rebuilt on next draw.
    void Replace(SDL_Surface* surface);

    // What a rectangle of the pixels holds (x, y from the top-left, rows downwards), so that a
    // renderer can copy an opaque part without blending or fill a part of one colour. Worked
    // out on first asking and kept until the pixels are replaced.
    struct RegionContent {
        bool isOpaque = false;               // every pixel has alpha 255
        bool isUniform = false;              // every pixel is the same colour, in r, g, b, a
        uint8_t r = 0, g = 0, b = 0, a = 0;  // that colour, when uniform
    };
    RegionContent Inspect(int x, int y, int width, int height) const;

private:
    explicit Texture(SDL_Surface* rgbaSurface);
    void DropNativeTextures();

    struct NativeCopy {
        uint64_t rendererId = 0;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };

    SDL_Surface* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    TextureFilter _filter = TextureFilter::Linear;
    uint64_t _version = 1;
    uint64_t _serial = 0;
    std::vector<NativeCopy> _native;

    struct InspectedRegion {
        int x = 0, y = 0, width = 0, height = 0;
        RegionContent content;
    };
    // A nine-slice asks for nine regions each frame; few pictures need more.
    static constexpr size_t kMaxInspected = 16;
    mutable std::vector<InspectedRegion> _inspected;
};

}  // namespace engine::render
