/*
 * Draws the app icon from one table of cards and strokes, as PNG files in three sizes and as an
 * SVG. WriteAppIcons makes the folder, then calls WritePng per size and WriteSvg last; both walk
 * the same table, so a change to a part reaches each output. The first failure stops the run, with
 * its reason in *error.
 */
#include "app_icon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "picture_canvas.h"

namespace make_assets {

namespace {

// Coordinates on a 256-unit square, y down, as in the SVG file.
constexpr float kUnits = 256;

struct Part {
    enum class Kind { Card, Stroke } kind;
    // A card: left, top, right, bottom, corner radius. A stroke: x1, y1, x2, y2, width.
    float v[5];
    uint32_t rgb;
};

constexpr uint32_t kInk = 0x2E3A87;

// Back to front: a later part covers the earlier ones, so the background square comes first and
// the arrow last. The three cards step 26 units left and down (left edges 96, 70, 44), and the
// arrow's strokes sit on the front one.
const std::vector<Part>& Parts() {
    using K = Part::Kind;
    static const std::vector<Part> parts{
        {K::Card, {16, 16, 240, 240, 48}, kInk},     {K::Card, {96, 44, 212, 160, 14}, 0x7986CB},
        {K::Card, {70, 70, 186, 186, 14}, 0xB3BCF5}, {K::Card, {44, 96, 160, 212, 14}, 0xFFFFFF},
        {K::Stroke, {102, 118, 102, 166, 14}, kInk}, {K::Stroke, {102, 172, 82, 152, 14}, kInk},
        {K::Stroke, {102, 172, 122, 152, 14}, kInk}, {K::Stroke, {72, 192, 132, 192, 10}, kInk},
    };
    return parts;
}

Paint PaintOf(uint32_t rgb) {
    // 0x7986CB splits into 121, 134 and 203, giving about 0.47, 0.53 and 0.80, fully opaque.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1};
}

bool WritePng(const std::filesystem::path& file, int size, std::string* error) {
    PictureCanvas canvas(size, size);
    // At 48 pixels the scale is 0.1875, so the background runs from 3 to 45 with a corner radius
    // of 9.
    const float s = static_cast<float>(size) / kUnits;
    for (const Part& part : Parts()) {
        const float* v = part.v;
        canvas.Fill(
            part.kind == Part::Kind::Card
                ? PictureCanvas::RoundedRect(v[0] * s, v[1] * s, v[2] * s, v[3] * s, v[4] * s)
                : PictureCanvas::Line({v[0] * s, v[1] * s}, {v[2] * s, v[3] * s}, v[4] * s),
            PaintOf(part.rgb));
    }
    return canvas.SavePng(file.string(), error);
}

bool WriteSvg(const std::filesystem::path& file, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n";
    // Exactly "#", six hex digits and the closing zero.
    char colour[8];
    for (const Part& part : Parts()) {
        const float* v = part.v;
        std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(part.rgb));
        if (part.kind == Part::Kind::Card) {
            // SVG wants a width and height where the table holds right and bottom: 96 to 212
            // becomes 116.
            out << "  <rect x=\"" << v[0] << "\" y=\"" << v[1] << "\" width=\"" << v[2] - v[0]
                << "\" height=\"" << v[3] - v[1] << "\" rx=\"" << v[4] << "\" fill=\"" << colour
                << "\"/>\n";
        } else {
            out << "  <line x1=\"" << v[0] << "\" y1=\"" << v[1] << "\" x2=\"" << v[2] << "\" y2=\""
                << v[3] << "\" stroke=\"" << colour << "\" stroke-width=\"" << v[4]
                << "\" stroke-linecap=\"round\"/>\n";
        }
    }
    out << "</svg>\n";
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // check below.
    out.close();
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteAppIcons(const std::filesystem::path& folder, std::string* error) {
    std::error_code code;
    // With an error code, a failure is reported through *error instead of thrown; a folder that
    // already exists is fine.
    std::filesystem::create_directories(folder, code);
    if (code) {
        *error = folder.string() + ": " + code.message();
        return false;
    }
    // Files written before a failure stay on disk.
    for (int size : {48, 128, 256}) {
        if (!WritePng(folder / ("icon-" + std::to_string(size) + ".png"), size, error)) {
            return false;
        }
    }
    return WriteSvg(folder / "icon.svg", error);
}

}  // namespace make_assets
