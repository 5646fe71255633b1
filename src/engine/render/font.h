#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// One TrueType face at one pixel size (SDL2_ttf, HarfBuzz shaping). Obtain fonts from FontCache.
// Frame thread only: FreeType faces are not thread safe.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null with the reason in *error when the file cannot be opened as a font.
    static std::unique_ptr<Font> Open(const std::string& path, int pixelSize, bool isBold,
                                      std::string* error = nullptr);

    const std::string& Path() const { return _path; }
    int PixelSize() const { return _pixelSize; }
    bool IsBold() const { return _isBold; }
    // Ascent + descent, and the distance between baselines of consecutive lines.
    int Height() const;
    int LineSkip() const;
    int Ascent() const;

    // Width in pixels of a UTF-8 string drawn in one piece (kerning and shaping included).
    int MeasureWidth(std::string_view utf8) const;
    // The string drawn anti-aliased in one colour, as an ARGB surface the caller frees; null for
    // an empty string or on error.
    SDL_Surface* Render(std::string_view utf8, math::Color color) const;

    TTF_Font* Native() const { return _font; }

private:
    friend class FontCache;
    Font(TTF_Font* font, std::shared_ptr<const std::vector<unsigned char>> file, std::string path,
         int pixelSize, bool isBold);

    TTF_Font* _font = nullptr;
    // The file's bytes, which FreeType reads the face from for as long as it is open.
    std::shared_ptr<const std::vector<unsigned char>> _file;
    std::string _path;
    int _pixelSize = 0;
    bool _isBold = false;
    // Widths of recently measured pieces (words mostly); wrapping measures the same words often.
    mutable std::unordered_map<std::string, int> _widths;
};

}  // namespace engine::render
