/*
 * Paints a blocky landscape onto a canvas from back to front: sky, sun or moon, clouds, two
 * ridges, perhaps a castle, perhaps water, then the near ground with its trees. Later layers cover
 * earlier ones, so the order of the calls decides what hides what. WorldPainter::Paint picks the
 * time of day, biome and block size and passes them to the painting helpers, which keep no state
 * between calls. These share one Random, so adding, removing or reordering a draw shifts the
 * numbers that later layers get.
 */
#include "world_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "wave_noise.h"

namespace tools::make_sample_bucket {

namespace {

enum class TimeOfDay { Day, Sunset, Night };
enum class Biome { Meadow, Snow, Desert };

// Colours at full daylight; Paint scales them by the light of the hour. The far colour tints both
// ridges, the other two the near ground.
struct Ground {
    Rgb top;
    Rgb below;
    Rgb far;
};

Ground GroundOf(Biome biome) {
    switch (biome) {
        case Biome::Snow:
            return {Rgb::Hex(0xF4F8FF), Rgb::Hex(0x8A8F99), Rgb::Hex(0xB8C6DC)};
        case Biome::Desert:
            return {Rgb::Hex(0xEAD49A), Rgb::Hex(0xC9A86A), Rgb::Hex(0xD9B98A)};
        case Biome::Meadow:
            break;
    }
    return {Rgb::Hex(0x62B845), Rgb::Hex(0x8B5E34), Rgb::Hex(0x6F9A8A)};
}

// Colours run from the top of the sky down to the horizon. The list must not be empty, since Paint
// takes its last colour for the horizon. Night has its own dark palette here, so the sky is not
// scaled by light.
std::vector<Rgb> SkyOf(TimeOfDay time) {
    switch (time) {
        case TimeOfDay::Sunset:
            return {Rgb::Hex(0x2E3A7C), Rgb::Hex(0xB0578A), Rgb::Hex(0xF59A6B), Rgb::Hex(0xFFD08A)};
        case TimeOfDay::Night:
            return {Rgb::Hex(0x070B22), Rgb::Hex(0x15224F), Rgb::Hex(0x2D3F78)};
        case TimeOfDay::Day:
            break;
    }
    return {Rgb::Hex(0x4C92F0), Rgb::Hex(0x8CC4FA), Rgb::Hex(0xD6EEFF)};
}

// Rounds to the nearest multiple of step, which must not be zero: with step 32, 50 becomes 64
// (1.56 rounds to 2).
float Quantize(float value, float step) {
    return std::round(value / step) * step;
}

void PaintSunOrMoon(Canvas& c, Random& r, TimeOfDay time, float block) {
    const float x = static_cast<float>(r.Real(0.1, 0.9)) * static_cast<float>(c.Width());
    const float y = static_cast<float>(r.Real(0.08, 0.3)) * static_cast<float>(c.Height());
    const float size = block * 2.4f;
    if (time == TimeOfDay::Night) {
        for (int i = 0; i < c.Width() / 6; ++i) {
            const float sx = static_cast<float>(r.Real(0, c.Width()));
            const float sy = static_cast<float>(r.Real(0, c.Height() * 0.55));
            // On small canvases a fraction of a block falls below a pixel, hence the minimum of 1:
            // at height 110 a block is 5, and 5 * 0.08 is only 0.4.
            const float s = std::max(1.0f, block * static_cast<float>(r.Real(0.08, 0.18)));
            c.FillRect(sx, sy, s, s, Rgb::Hex(0xFFFFFF), static_cast<float>(r.Real(0.4, 1.0)));
        }
        // Comes after the stars so that the moon covers those behind it.
        c.Glow(x, y, size * 3, Rgb::Hex(0x6C7FB8), 0.5f);
        c.FillRect(x - size / 2, y - size / 2, size, size, Rgb::Hex(0xE8ECF8));
        c.FillRect(x - size / 4, y - size / 5, size / 4, size / 4, Rgb::Hex(0xC6CCE0));
        return;
    }
    const Rgb sun = time == TimeOfDay::Day ? Rgb::Hex(0xFFF4B0) : Rgb::Hex(0xFFC46B);
    c.Glow(x, y, size * 4, sun, 0.6f);
    c.FillRect(x - size / 2, y - size / 2, size, size, sun);
}

void PaintClouds(Canvas& c, Random& r, float block, float alpha) {
    const int count = r.Int(2, 5);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(r.Real(-0.1, 1.0)) * static_cast<float>(c.Width());
        const float y = static_cast<float>(r.Real(0.05, 0.32)) * static_cast<float>(c.Height());
        const int width = r.Int(4, 9);
        for (int b = 0; b < width; ++b) {
            // The end columns stay one block high, which steps the outline. Extra height grows
            // upwards: whatever tall is, the column ends at y + block, so the cloud keeps a flat
            // underside.
            const int tall = (b == 0 || b == width - 1) ? 1 : r.Int(1, 2);
            c.FillRect(x + static_cast<float>(b) * block, y - static_cast<float>(tall - 1) * block,
                       block, static_cast<float>(tall) * block, Rgb::Hex(0xFFFFFF), alpha);
        }
    }
}

void PaintRidge(Canvas& c, Random& r, float level, float amplitude, float wavelength,
                const Rgb& colour, float step) {
    const WaveNoise noise(r, wavelength);
    const float h = static_cast<float>(c.Height());
    c.FillBelow(
        [&](float x) {
            // y grows downwards, so a larger level puts the ridge lower. A step of 0 keeps the
            // outline smooth and also avoids dividing by zero in Quantize.
            const float y = h * (level + amplitude * noise.At(x));
            return step > 0 ? Quantize(y, step) : y;
        },
        [&](int, int, float depth) { return colour.Scaled(1.0f - std::min(depth / h, 0.3f)); });
}

// The stone colour arrives already scaled by light, so the shades derived from it follow the hour.
// Lit windows are fixed colours and stay bright at night.
void PaintCastle(Canvas& c, Random& r, float baseY, float block, const Rgb& stone, bool isNight) {
    const float x = static_cast<float>(r.Real(0.15, 0.65)) * static_cast<float>(c.Width());
    const int towers = r.Int(2, 4);
    const float towerWidth = block * 2;
    const float gap = block * static_cast<float>(r.Int(3, 5));
    const Rgb wall = stone.Scaled(0.92f);
    // Ends the wall flush with the last tower: 3 towers with a gap of 4 blocks give 2 * 4 + 2 = 10
    // blocks.
    const float width = static_cast<float>(towers - 1) * gap + towerWidth;
    c.FillRect(x, baseY - block * 4, width, block * 4 + 1, wall);
    for (float bx = x; bx < x + width; bx += block) {
        c.FillRect(bx, baseY - block * 4.6f, block * 0.5f, block * 0.6f, wall);
    }
    for (int t = 0; t < towers; ++t) {
        const float tx = x + static_cast<float>(t) * gap;
        const float top = baseY - block * static_cast<float>(r.Int(6, 9));
        c.FillRect(tx, top, towerWidth, baseY - top, stone);
        c.FillRect(tx - block * 0.25f, top - block * 0.5f, towerWidth + block * 0.5f, block * 0.5f,
                   stone.Scaled(1.1f));
        const Rgb window = isNight ? Rgb::Hex(0xFFD36B) : Rgb::Hex(0x2A2A35);
        c.FillRect(tx + block * 0.7f, top + block * 1.2f, block * 0.6f, block * 0.9f, window);
        if (isNight) {
            c.Glow(tx + block, top + block * 1.6f, block * 2, Rgb::Hex(0xFFB347), 0.35f);
        }
    }
    // The gate goes on last because a tower may stand in the middle of the wall and would cover
    // it.
    c.FillRect(x + width / 2 - block * 0.8f, baseY - block * 2, block * 1.6f, block * 2,
               Rgb::Hex(0x3B2A1E));
}

void PaintTree(Canvas& c, Random& r, float x, float groundY, float block, Biome biome,
               float light) {
    if (biome == Biome::Desert) {
        const Rgb cactus = Rgb::Hex(0x4E9A3A).Scaled(light);
        const float height = block * static_cast<float>(r.Int(2, 4));
        c.FillRect(x, groundY - height, block, height, cactus);
        c.FillRect(x + block * 0.15f, groundY - height, block * 0.2f, height, cactus.Scaled(1.2f));
        return;
    }
    const Rgb trunk = Rgb::Hex(0x6B4423).Scaled(light);
    const float trunkHeight = block * static_cast<float>(r.Int(2, 3));
    c.FillRect(x, groundY - trunkHeight, block, trunkHeight, trunk);
    const Rgb leaves = biome == Biome::Snow ? Rgb::Hex(0x2F5D46) : Rgb::Hex(0x3E8E2F);
    const int size = r.Int(2, 3);
    // Leaves room for size + 1 rows of leaves, the lowest ending where the trunk begins: with size
    // 2 and a trunk of 3 blocks the crown starts 6 blocks up and ends at 3.
    const float top = groundY - trunkHeight - block * static_cast<float>(size + 1);
    for (int row = 0; row <= size; ++row) {
        // Snow trees widen downwards: integer division gives half 1, 1, 2, 2 for rows 0 to 3, so
        // 3, 3, 5, 5 blocks. Other crowns have the same width in every row.
        const int half = biome == Biome::Snow ? row / 2 + 1 : size / 2 + 1;
        for (int col = -half; col <= half; ++col) {
            const float shade = (0.85f + 0.3f * static_cast<float>(r.Unit())) * light;
            const float bx = x + static_cast<float>(col) * block;
            const float by = top + static_cast<float>(row) * block;
            c.FillRect(bx, by, block, block, leaves.Scaled(shade));
            if (biome == Biome::Snow && row == 0) {
                c.FillRect(bx, by, block, block * 0.35f, Rgb::Hex(0xF4F8FF).Scaled(light));
            }
        }
    }
}

}  // namespace

void WorldPainter::Paint(Canvas& c, Random& r) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const float block = h / 22.0f;
    const double timeRoll = r.Unit();
    const TimeOfDay time = timeRoll < 0.5   ? TimeOfDay::Day
                           : timeRoll < 0.8 ? TimeOfDay::Sunset
                                            : TimeOfDay::Night;
    const double biomeRoll = r.Unit();
    const Biome biome = biomeRoll < 0.6   ? Biome::Meadow
                        : biomeRoll < 0.8 ? Biome::Snow
                                          : Biome::Desert;
    const Ground ground = GroundOf(biome);
    const std::vector<Rgb> sky = SkyOf(time);
    const float light = time == TimeOfDay::Night ? 0.45f : time == TimeOfDay::Sunset ? 0.8f : 1.0f;

    c.VerticalGradient(sky, 0, static_cast<int>(h * 0.75f));
    // Continues the horizon colour below the gradient, so no seam shows where the two meet.
    c.FillRect(0, h * 0.75f, w, h, sky.back());
    PaintSunOrMoon(c, r, time, block);
    PaintClouds(c, r, block, time == TimeOfDay::Night ? 0.25f : 0.85f);

    // Blending 45% towards the horizon colour makes this ridge look farther away than the stepped
    // one in front of it.
    PaintRidge(c, r, 0.46f, 0.07f, w * 0.6f, ground.far.Lerp(sky.back(), 0.45f).Scaled(light), 0);
    const float hillLevel = static_cast<float>(r.Real(0.55, 0.6));
    PaintRidge(c, r, hillLevel, 0.05f, w * 0.5f, ground.far.Scaled(light * 0.85f), block * 0.5f);
    if (r.Chance(0.45)) {
        PaintCastle(c, r, h * (hillLevel + 0.04f), block, Rgb::Hex(0x9A9AA6).Scaled(light),
                    time == TimeOfDay::Night);
    }

    // A desert skips the second roll altogether, so it uses one draw fewer than the other biomes.
    const bool hasWater = biome != Biome::Desert && r.Chance(0.5);
    // Lies on the same block grid as nearTop, so the two compare exactly: 0.74 * 22 is 16.28,
    // which puts the water at row 16.
    const float waterLine = Quantize(h * 0.74f, block);
    if (hasWater) {
        c.VerticalGradient({Rgb::Hex(0x3F76D8).Scaled(light), Rgb::Hex(0x1E3F8A).Scaled(light)},
                           static_cast<int>(waterLine), c.Height());
        for (int i = 0; i < c.Width() / 12; ++i) {
            c.FillRect(static_cast<float>(r.Real(0, w)), static_cast<float>(r.Real(waterLine, h)),
                       block * static_cast<float>(r.Real(0.5, 1.5)), 1.0f, Rgb::Hex(0xFFFFFF),
                       0.35f);
        }
    }

    const WaveNoise nearNoise(r, w * 0.7f);
    // One salt for the whole picture: hashing it with the cell gives every pixel of a block the
    // same shade without a draw per pixel.
    const std::uint64_t salt = r.Next();
    // Shared by the ground and the trees, so that trunks stand on the surface that was drawn.
    auto nearTop = [&](float x) { return Quantize(h * (0.76f + 0.09f * nearNoise.At(x)), block); };
    c.FillBelow(
        [&](float x) {
            const float top = nearTop(x);
            // Ground level with the water or lower is moved past the bottom edge, which leaves the
            // water painted earlier visible in that column.
            return hasWater && top >= waterLine ? h + 1 : top;
        },
        [&](int x, int y, float depth) {
            const int cx = static_cast<int>(static_cast<float>(x) / block);
            const int cy = static_cast<int>(static_cast<float>(y) / block);
            const float shade = 0.88f + 0.2f * Random::Hash(salt, cx, cy);
            // Darkens the first pixel column and row of each block, which draws the grid lines
            // between blocks.
            const bool isEdge = std::fmod(static_cast<float>(x), block) < 1.0f ||
                                std::fmod(static_cast<float>(y), block) < 1.0f;
            const Rgb base = depth < block * 0.7f ? ground.top : ground.below;
            return base.Scaled(shade * light * (isEdge ? 0.85f : 1.0f));
        });

    const int trees = r.Int(3, 7);
    for (int i = 0; i < trees; ++i) {
        const float x = Quantize(static_cast<float>(r.Real(0.02, 0.95)) * w, block);
        const float top = nearTop(x);
        // Must match the water test of the ground above, or trees would stand where no ground was
        // drawn. A skipped tree is not replaced, so fewer than the rolled number may appear.
        if (!(hasWater && top >= waterLine)) {
            PaintTree(c, r, x, top, block, biome, light);
        }
    }
}

}  // namespace tools::make_sample_bucket
