/*
 * Paints onto a canvas that the caller supplies and keeps no state between calls. PaintScene hands
 * over to the painter of the item's kind; PaintTitle draws a plate and letters over what is
 * already there, so the scene has to come first. The title is laid out in cells, the unit of the
 * block font, so one number scales letters, line gaps and plate together.
 */
#include "picture_painter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addon_painter.h"
#include "block_font.h"
#include "shader_painter.h"
#include "skin_painter.h"
#include "world_painter.h"

namespace tools::make_sample_bucket {

namespace {

Rgb AccentOf(ContentKind kind) {
    switch (kind) {
        case ContentKind::Addon:
            return Rgb::Hex(0x8CF5A0);
        case ContentKind::World:
            return Rgb::Hex(0xFFD75E);
        case ContentKind::Skin:
            return Rgb::Hex(0xFF9BDD);
        case ContentKind::Shader:
            return Rgb::Hex(0x8FE9FF);
    }
    // The four cases above return, so only a value that is none of them gets here; it gives white.
    return Rgb{1, 1, 1};
}

// Cuts at the space nearest the middle and drops that space. "Stone Castle 2" has 14 characters,
// so the middle is 7; its spaces at 5 and 12 are 2 and 5 away, which gives "Stone" and "Castle 2".
// On a tie the left space stays, as the comparison is strict. A title without spaces comes back
// whole, as one element.
std::vector<std::string> SplitInTwo(std::string_view title) {
    std::size_t best = std::string_view::npos;
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (title[i] == ' ' &&
            (best == std::string_view::npos ||
             std::abs(static_cast<long>(i) - static_cast<long>(title.size() / 2)) <
                 std::abs(static_cast<long>(best) - static_cast<long>(title.size() / 2)))) {
            best = i;
        }
    }
    if (best == std::string_view::npos) {
        return {std::string(title)};
    }
    return {std::string(title.substr(0, best)), std::string(title.substr(best + 1))};
}

}  // namespace

void PicturePainter::PaintScene(Canvas& canvas, ContentKind kind, Random& random) {
    switch (kind) {
        case ContentKind::Addon:
            AddonPainter::Paint(canvas, random);
            return;
        case ContentKind::World:
            WorldPainter::Paint(canvas, random);
            return;
        case ContentKind::Skin:
            SkinPainter::Paint(canvas, random);
            return;
        case ContentKind::Shader:
            ShaderPainter::Paint(canvas, random);
            return;
    }
}

void PicturePainter::PaintTitle(Canvas& canvas, ContentKind kind, std::string_view title) {
    const float w = static_cast<float>(canvas.Width());
    const float h = static_cast<float>(canvas.Height());
    // The title may take about a third of the height, so that the scene still shows; of one
    // line and two lines, the layout with the larger letters wins.
    const float budget = h * 0.34f;
    const float maxWidth = w * 0.86f;
    std::vector<std::string> lines = {std::string(title)};
    // The largest cell that meets both the width and the height limit. The 4 here and the 6 for
    // two lines come from lineHeight and plateHeight below (two cells per line plus two for the
    // plate), so they have to change together.
    float cell = std::min(maxWidth / static_cast<float>(BlockFont::CellsWide(title)),
                          budget / (BlockFont::kGlyphHeight + 4));
    const std::vector<std::string> split = SplitInTwo(title);
    if (split.size() == 2) {
        const int widest = std::max(BlockFont::CellsWide(split[0]), BlockFont::CellsWide(split[1]));
        const float splitCell = std::min(maxWidth / static_cast<float>(widest),
                                         budget / (2 * BlockFont::kGlyphHeight + 6));
        // Two lines must gain more than 15 percent: against a one-line cell of 4, a split cell of
        // 4.5 loses and 5 wins.
        if (splitCell > cell * 1.15f) {
            lines = split;
            cell = splitCell;
        }
    }
    const float lineHeight = cell * (BlockFont::kGlyphHeight + 2);
    const float plateHeight = lineHeight * static_cast<float>(lines.size()) + cell * 2;
    float widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, static_cast<float>(BlockFont::CellsWide(line)) * cell);
    }
    // Three cells of padding on each side of the widest line.
    const float plateWidth = widest + cell * 6;
    const float margin = h * 0.05f;
    // Skins stand on the floor: their title goes above their heads.
    const float plateTop = kind == ContentKind::Skin ? margin : h - plateHeight - margin;
    canvas.FillRoundedRect((w - plateWidth) / 2, plateTop, plateWidth, plateHeight, cell * 2,
                           Rgb::Hex(0x10121A), 0.55f);
    // Each line is centred by its own width. The text starts two cells below the plate's top, and
    // the gap counted into the last line leaves two cells under it as well.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float lineWidth = static_cast<float>(BlockFont::CellsWide(lines[i])) * cell;
        BlockFont::Paint(canvas, lines[i], (w - lineWidth) / 2,
                         plateTop + cell * 2 + static_cast<float>(i) * lineHeight, cell,
                         AccentOf(kind), Rgb{0, 0, 0});
    }
}

}  // namespace tools::make_sample_bucket
