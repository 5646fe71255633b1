#pragma once

#include <string_view>

#include "canvas.h"

namespace tools::make_sample_bucket {

// Paints Latin capitals, digits and a few marks as bevelled blocks on a 5×7 grid: titles on
// the pictures without a font file or a text renderer.
class BlockFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = kGlyphWidth + 1;

    // Width in grid cells of a line (letters are upper-cased; unknown characters are blanks).
    static int CellsWide(std::string_view text);
    // Paints `text` with its top-left corner at (x, y), one grid cell = `cell` pixels.
    static void Paint(Canvas& canvas, std::string_view text, float x, float y, float cell,
                      const Rgb& colour, const Rgb& shadow);
};

}  // namespace tools::make_sample_bucket
