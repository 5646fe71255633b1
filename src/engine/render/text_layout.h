#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_settings.h"

namespace engine::render {

// A piece of one line drawn in one style. Its rectangle is in box space (see TextLayout).
struct GlyphRun {
    std::string text;
    bool isBold = false;
    math::Color color;
    std::string linkId;
    math::Rect rect;  // x, y = bottom-left; height = the face's height
    float baseline = 0;
};

struct TextLine {
    std::vector<GlyphRun> runs;
    math::Rect rect;  // the line's ink box: runs' union, trailing spaces left out
};

// Our own line breaking (SDL's wrapper splits words mid-word and counts bytes):
//  1. explicit breaks ("\n", "\r\n", <br>) always end a line;
//  2. lines break at spaces; spaces at the end of a line take no room;
//  3. a word wider than the box alone on a line is split between characters, never inside a
//     UTF-8 sequence, with at least one character per line.
// Box space: the box is (0, 0, width, height), y up, origin at its bottom-left corner. Lines
// stack from the top by the face's line skip × lineSpacing and are placed by the alignment.
// Text taller than the box overflows it (top alignment overflows at the bottom).
class TextLayout {
public:
    TextLayout() = default;
    // box.x ≤ 0 (or no wrapping) means unlimited width.
    static TextLayout Build(std::string_view text, const TextSettings& settings, math::Vector2 box);

    // The size the text needs at a width (≤ 0: unlimited), height unconstrained: the widest
    // line (at most the width) and the stacked lines' height.
    static math::Vector2 PreferredSize(std::string_view text, const TextSettings& settings,
                                       float width);
    // The largest whole font size in [minSize, maxSize] whose layout fits the box (every line
    // within its width, the lines within its height); minSize when none fits.
    static float FitFontSize(std::string_view text, const TextSettings& settings, math::Vector2 box,
                             float minSize, float maxSize);

    const std::vector<TextLine>& Lines() const { return _lines; }
    size_t LineCount() const { return _lines.size(); }
    // The box the layout was made for.
    math::Vector2 Box() const { return _box; }
    // The union of every line's rectangle, in box space (zero size for no text).
    math::Rect Bounds() const { return _bounds; }
    // The widest line and the stacked height (what PreferredSize reports).
    math::Vector2 ContentSize() const { return _contentSize; }
    // The link under a point in box space, or "" when the point is on no link.
    std::string LinkAt(math::Vector2 point) const;
    // The text of each line, tags removed (for tests and the automation dump).
    std::vector<std::string> LineTexts() const;

private:
    std::vector<TextLine> _lines;
    math::Vector2 _box;
    math::Rect _bounds;
    math::Vector2 _contentSize;
};

}  // namespace engine::render
