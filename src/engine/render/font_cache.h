#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/render/font.h"

namespace engine::render {

// Opened fonts by (file, pixel size, bold). Opens SDL2_ttf on first use.
// The default face is DejaVu Sans: $ADDON_FONT, else the Debian path; its bold face is the
// "-Bold" file beside it. When a bold file is missing the regular face is drawn emboldened.
class FontCache {
public:
    // An empty path means the default face. Never null: a font that cannot be opened falls back
    // to the default face with one error entry in the log; only a missing default face gives
    // null.
    static std::shared_ptr<Font> Get(const std::string& path, int pixelSize, bool isBold);
    static std::string DefaultFontPath();
    // The bold face for a regular face file ("X.ttf" → "X-Bold.ttf"), or "" when absent.
    static std::string BoldPathFor(const std::string& path);
    // Closes every font (tests, shutdown).
    static void Clear();
    static size_t Count();
};

}  // namespace engine::render
