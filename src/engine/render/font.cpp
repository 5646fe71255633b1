/*
 * Opens a font face from a file held in memory, then measures and draws UTF-8 text with it. Fonts
 * opened from the same path share one buffer of file bytes, and each font holds on to it for as
 * long as its face is open. Measured widths are remembered per font, while drawing makes a new
 * surface on each call.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine::render {

namespace {

uint8_t ToByte(float value) {
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Enough for the words of a few screens of text; cleared rather than evicted one by one.
constexpr size_t kWidthCacheLimit = 4096;

using FileBytes = std::shared_ptr<const std::vector<unsigned char>>;

// A font file's bytes, read once and shared by every size opened from it: FreeType reads
// glyphs from memory instead of seeking and reading the file for each one. Frame thread only,
// like the fonts themselves. Null when the file cannot be read.
FileBytes ReadFontFile(const std::string& path) {
    // Weak references let the bytes go with the last font that uses them; the next open then finds
    // an expired entry and reads the file again.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> files;
    if (FileBytes kept = files[path].lock()) {
        return kept;
    }
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        return nullptr;
    }
    // Opened at the end so that tellg gives the size; the seek below goes back to the start.
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = stream ? static_cast<std::streamoff>(stream.tellg()) : 0;
    if (size <= 0) {
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(size));
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(bytes->data()), size)) {
        return nullptr;
    }
    files[path] = bytes;
    return bytes;
}

}  // namespace

Font::Font(TTF_Font* font, FileBytes file, std::string path, int pixelSize, bool isBold)
    : _font(font),
      _file(std::move(file)),
      _path(std::move(path)),
      _pixelSize(pixelSize),
      _isBold(isBold) {}

Font::~Font() {
    // After TTF_Quit the library behind the face is gone, so the face must not be closed any more.
    // The file bytes are a member and are released only after this body, once the face has stopped
    // reading them.
    if (_font != nullptr && TTF_WasInit() != 0) {
        TTF_CloseFont(_font);
    }
}

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize, bool isBold,
                                 std::string* error) {
    // TTF_Init counts its calls, so it is called only when the library is not running.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        if (error != nullptr) {
            *error = std::string("Cannot start the font engine: ") + TTF_GetError();
        }
        return nullptr;
    }
    const int size = std::max(1, pixelSize);
    FileBytes file = ReadFontFile(path);
    if (file == nullptr) {
        if (error != nullptr) {
            *error = "Cannot open font " + path + ": the file cannot be read";
        }
        return nullptr;
    }
    // SDL reads from this memory without copying it, which is why the new font takes over the
    // shared pointer.
    SDL_RWops* source = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    // The 1 makes SDL_ttf close the source itself, also when opening fails.
    TTF_Font* font = source != nullptr ? TTF_OpenFontRW(source, 1, size) : nullptr;
    if (font == nullptr) {
        if (error != nullptr) {
            *error = "Cannot open font " + path + ": " + TTF_GetError();
        }
        return nullptr;
    }
    if (isBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return std::unique_ptr<Font>(new Font(font, std::move(file), path, size, isBold));
}

int Font::Height() const {
    return TTF_FontHeight(_font);
}
int Font::LineSkip() const {
    return TTF_FontLineSkip(_font);
}
int Font::Ascent() const {
    return TTF_FontAscent(_font);
}

int Font::MeasureWidth(std::string_view utf8) const {
    if (utf8.empty()) {
        return 0;
    }
    // The copy serves as the cache key and gives the C call its terminating zero.
    std::string key(utf8);
    if (auto found = _widths.find(key); found != _widths.end()) {
        return found->second;
    }
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(_font, key.c_str(), &width, &height) != 0) {
        // A failed measurement counts as 0 and is cached like any other width.
        width = 0;
    }
    if (_widths.size() >= kWidthCacheLimit) {
        _widths.clear();
    }
    _widths.emplace(std::move(key), width);
    return width;
}

SDL_Surface* Font::Render(std::string_view utf8, math::Color color) const {
    if (utf8.empty()) {
        return nullptr;
    }
    const std::string text(utf8);
    const SDL_Color sdlColor{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    return TTF_RenderUTF8_Blended(_font, text.c_str(), sdlColor);
}

}  // namespace engine::render
