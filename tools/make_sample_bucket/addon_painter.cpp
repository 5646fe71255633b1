/*
 * Paints one picture in layers, each over the last: gradient and glow, floor lines, a square grid
 * of block columns, then sparkles. Iso turns block coordinates into pixels, PaintBlock draws a
 * cube from three PaintFace calls and an outline, and the canvas clips whatever falls outside.
 * Layout choices are drawn from the caller's generator in a fixed order, so moving or adding a
 * draw changes the rest of the picture. Texture and accents come from hashes of one salt instead.
 */
#include "addon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tools::make_sample_bucket {

namespace {

constexpr std::array<std::uint32_t, 8> kMaterials = {
    0x6BBF4A,  // grass
    0x8E8E96,  // stone
    0xA8743F,  // planks
    0xF2C230,  // gold
    0x4FD8D2,  // gem
    0xC8413A,  // brick
    0x9B6BDB,  // amethyst
    0xEDEDED,  // snow
};

constexpr std::array<std::array<std::uint32_t, 2>, 5> kBackdrops = {{
    {0x1D2B53, 0x7E2553},
    {0x0F3D3E, 0x2E8B57},
    {0x2B1B47, 0x5E4FA2},
    {0x3B1F14, 0xC2571A},
    {0x102A43, 0x2F80ED},
}};

struct Iso {
    float cx;
    float cy;
    float size;

    // A step in i goes right and down, a step in j left and down, and a step in k straight up.
    // With size 100, one step in i moves 86.6 pixels right and 50 down, while one step in k moves
    // 100 up.
    Point At(float i, float j, float k) const {
        return {cx + (i - j) * size * 0.866f, cy + (i + j) * size * 0.5f - k * size};
    }
};

struct Vec3 {
    float i;
    float j;
    float k;
};

// One face of a block, split into 3×3 texture cells; `alongU` and `alongV` are its two edges.
void PaintFace(Canvas& c, const Iso& iso, Vec3 origin, Vec3 alongU, Vec3 alongV, const Rgb& colour,
               float shade, std::uint64_t salt) {
    constexpr int kCells = 3;
    auto corner = [&](float u, float v) {
        return iso.At(origin.i + alongU.i * u + alongV.i * v,
                      origin.j + alongU.j * u + alongV.j * v,
                      origin.k + alongU.k * u + alongV.k * v);
    };
    for (int a = 0; a < kCells; ++a) {
        for (int b = 0; b < kCells; ++b) {
            const float u0 = static_cast<float>(a) / kCells;
            const float v0 = static_cast<float>(b) / kCells;
            const float u1 = u0 + 1.0f / kCells;
            const float v1 = v0 + 1.0f / kCells;
            // The shade is looked up from the salt and the cell, not drawn from the picture's
            // generator, so the number of blocks has no effect on the draws that follow.
            const float jitter = 0.9f + 0.2f * Random::Hash(salt, a, b);
            c.FillPolygon({corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1)},
                          colour.Scaled(shade * jitter));
        }
    }
}

// Draws the unit cube whose lowest corner is (i, j, k). The three faces get different shades, the
// top brightest, which is what makes the flat polygons read as a solid. The hidden faces are not
// drawn, so blocks in front must be painted later.
void PaintBlock(Canvas& c, const Iso& iso, int i, int j, int k, const Rgb& colour,
                std::uint64_t salt) {
    const auto fi = static_cast<float>(i);
    const auto fj = static_cast<float>(j);
    const auto fk = static_cast<float>(k);
    // The top face, then the two sides that face the viewer (+i and +j).
    PaintFace(c, iso, {fi, fj, fk + 1}, {1, 0, 0}, {0, 1, 0}, colour, 1.08f, salt);
    PaintFace(c, iso, {fi + 1, fj, fk}, {0, 1, 0}, {0, 0, 1}, colour, 0.82f, salt + 1);
    PaintFace(c, iso, {fi, fj + 1, fk}, {1, 0, 0}, {0, 0, 1}, colour, 0.64f, salt + 2);
    const Rgb edge = colour.Scaled(0.45f);
    // The six corners of the cube's silhouette, in order around it. The near corner (i + 1, j + 1,
    // k + 1) is left out because it lies inside the hexagon.
    const std::vector<Point> outline = {iso.At(fi, fj, fk + 1), iso.At(fi + 1, fj, fk + 1),
                                        iso.At(fi + 1, fj, fk), iso.At(fi + 1, fj + 1, fk),
                                        iso.At(fi, fj + 1, fk), iso.At(fi, fj + 1, fk + 1)};
    for (std::size_t n = 0; n < outline.size(); ++n) {
        const Point a = outline[n];
        const Point b = outline[(n + 1) % outline.size()];
        // One step per pixel along the longer axis leaves no gaps: an edge 86.6 wide and 50 high
        // takes 86 steps. An edge shorter than a pixel gives 0 steps, which the division below has
        // to avoid.
        const int steps = static_cast<int>(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)));
        for (int s = 0; s <= steps; ++s) {
            const float t = steps == 0 ? 0 : static_cast<float>(s) / static_cast<float>(steps);
            c.Blend(static_cast<int>(a.x + (b.x - a.x) * t),
                    static_cast<int>(a.y + (b.y - a.y) * t), edge, 0.6f);
        }
    }
}

// Here `size` is half the length of a ray: 10 gives two crossed bars of 20 by 3 pixels over a halo
// of radius 25.
void PaintSparkle(Canvas& c, float x, float y, float size, const Rgb& colour) {
    c.Glow(x, y, size * 2.5f, colour, 0.5f);
    c.FillRect(x - size, y - size * 0.15f, size * 2, size * 0.3f, colour);
    c.FillRect(x - size * 0.15f, y - size, size * 0.3f, size * 2, colour);
}

}  // namespace

void AddonPainter::Paint(Canvas& c, Random& r) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const auto& backdrop = kBackdrops[static_cast<std::size_t>(r.Int(0, kBackdrops.size() - 1))];
    const Rgb deep = Rgb::Hex(backdrop[0]);
    const Rgb bright = Rgb::Hex(backdrop[1]);
    c.VerticalGradient({deep, bright, deep.Scaled(0.7f)}, 0, c.Height());
    c.Glow(w * 0.5f, h * 0.55f, h * 0.9f, bright.Lerp(Rgb{1, 1, 1}, 0.3f), 0.35f);

    // A faint floor grid gives the build something to stand on.
    for (float y = h * 0.78f; y < h; y += h * 0.05f) {
        c.FillRect(0, y, w, 1, Rgb{1, 1, 1}, 0.08f);
    }

    const int grid = r.Int(2, 4);
    // More columns make smaller blocks, so the build keeps to the picture: at height 540, a grid
    // of 2 gives size 100 and a grid of 4 about 63.
    const float size = h / (static_cast<float>(grid) * 1.6f + 2.2f);
    const Iso iso{w * static_cast<float>(r.Real(0.4, 0.6)),
                  h * 0.5f - static_cast<float>(grid) * size * 0.3f, size};
    std::vector<int> heights(static_cast<std::size_t>(grid * grid));
    for (int& height : heights) {
        // This is the index of the top block, not a count, so a height of 0 still builds one
        // block.
        height = r.Int(0, 3);
    }
    const std::uint64_t salt = r.Next();
    const auto material = static_cast<std::size_t>(r.Int(0, kMaterials.size() - 1));
    // This may pick the same entry as `material`, and the build then has a single colour.
    const auto accent = static_cast<std::size_t>(r.Int(0, kMaterials.size() - 1));
    // Back to front: rows of equal i + j, then upwards.
    for (int sum = 0; sum <= 2 * (grid - 1); ++sum) {
        for (int i = 0; i < grid; ++i) {
            // Blocks with the same i + j are equally far from the viewer. For a grid of 3, sum 2
            // visits (0, 2), (1, 1) and (2, 0); a j outside the grid is skipped.
            const int j = sum - i;
            if (j < 0 || j >= grid) {
                continue;
            }
            const int tall = heights[static_cast<std::size_t>(i * grid + j)];
            for (int k = 0; k <= tall; ++k) {
                const bool isAccent = k == tall && Random::Hash(salt, i * 7 + j, k) < 0.35f;
                const Rgb colour = Rgb::Hex(kMaterials[isAccent ? accent : material]);
                // Subtracting half the grid centres the build on the projection's origin: a grid
                // of 3 runs from -1 to 1, one of 4 from -2 to 1. The lowest block sits at k = -1,
                // which puts its top face at level 0.
                PaintBlock(c, iso, i - grid / 2, j - grid / 2, k - 1, colour,
                           salt + static_cast<std::uint64_t>(i * 131 + j * 17 + k));
            }
        }
    }

    const int sparkles = r.Int(4, 9);
    for (int s = 0; s < sparkles; ++s) {
        PaintSparkle(c, static_cast<float>(r.Real(0.05, 0.95)) * w,
                     static_cast<float>(r.Real(0.05, 0.7)) * h,
                     h * static_cast<float>(r.Real(0.012, 0.03)), Rgb::Hex(0xFFF6C8));
    }
}

}  // namespace tools::make_sample_bucket
