/*
 * Draws text from a table of 5×7 letter patterns, one bevelled square for each '#'. Paint looks up
 * each character with Find and goes over the whole text twice, first for the shadows and then for
 * the faces. CellsWide uses the same advance as Paint, so a caller can measure a line, choose a
 * cell size and position, and then paint it. Both work byte by byte and keep no state between
 * calls.
 */
#include "block_font.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tools::make_sample_bucket {

namespace {

// Each row needs at least kGlyphWidth characters, blanks included, because Paint indexes them
// without checking the length. All kGlyphHeight rows must be given too, since a missing one would
// be a null pointer.
struct Glyph {
    char letter;
    std::array<const char*, BlockFont::kGlyphHeight> rows;
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'-', {"     ", "     ", "     ", " ### ", "     ", "     ", "     "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
};
// clang-format on

const Glyph* Find(char c) {
    // Folding to upper case lets small letters use the capitals' patterns. The cast to unsigned
    // char is needed because toupper is undefined for negative values, which plain char can hold
    // for bytes outside ASCII.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == upper) {
            return &glyph;
        }
    }
    // Null stands for a blank. The space takes this path too, as it has no entry in the table.
    return nullptr;
}

}  // namespace

// The gap after the last letter is not counted: two letters take 2 * 6 - 1 = 11 cells. Without the
// test for empty text the result would be -1. Characters with no glyph count at full width,
// matching the space Paint leaves for them.
int BlockFont::CellsWide(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    return static_cast<int>(text.size()) * kAdvance - 1;
}

void BlockFont::Paint(Canvas& canvas, std::string_view text, float x, float y, float cell,
                      const Rgb& colour, const Rgb& shadow) {
    const Rgb light = colour.Lerp(Rgb{1, 1, 1}, 0.45f);
    const Rgb dark = colour.Scaled(0.7f);
    // The bevel is 18% of the cell but at least one pixel, so it does not vanish on small text: a
    // cell of 10 gives 1.8, a cell of 4 gives 1 instead of 0.72.
    const float bevel = std::max(1.0f, cell * 0.18f);
    // Shadows first, so that no later block's shadow falls on an earlier block's face.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph* glyph = Find(text[i]);
            if (glyph == nullptr) {
                // Nothing is drawn, but the position is worked out from the index, so the
                // character still leaves a gap of a full advance.
                continue;
            }
            // The cast covers the product of two integers, so the offset is exact before it is
            // scaled: the third letter starts 12 cells in.
            const float left = x + static_cast<float>(i * kAdvance) * cell;
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int column = 0; column < kGlyphWidth; ++column) {
                    if (glyph->rows[row][column] != '#') {
                        continue;
                    }
                    const float bx = left + static_cast<float>(column) * cell;
                    const float by = y + static_cast<float>(row) * cell;
                    if (pass == 0) {
                        // The shadow is a full cell moved right and down by the bevel. The second
                        // pass covers most of it, leaving a strip along the right and bottom sides
                        // of the letter.
                        canvas.FillRect(bx + bevel, by + bevel, cell, cell, shadow, 0.55f);
                        continue;
                    }
                    // The order of these three fills makes the bevel. The dark square covers the
                    // whole cell, the main colour leaves a dark strip at the right and bottom, and
                    // the light strip then goes over the top of the main colour. With a cell of 10
                    // at the origin, the colour covers 8 by 8 pixels and the light strip its first
                    // 2 rows.
                    canvas.FillRect(bx, by, cell, cell, dark);
                    canvas.FillRect(bx, by, cell - bevel, cell - bevel, colour);
                    canvas.FillRect(bx, by, cell - bevel, bevel, light);
                }
            }
        }
    }
}

}  // namespace tools::make_sample_bucket
