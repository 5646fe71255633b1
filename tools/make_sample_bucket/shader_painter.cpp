/*
 * Paints a landscape lit by a low sun, or by a moon and an aurora, working from the back of the
 * scene to the front. Paint picks a mood and a horizon and hands them to the helpers, which draw
 * on the same canvas and take their numbers from the same random source. The order matters twice:
 * later layers cover earlier ones, and the water copies sky and ridges that must already be there.
 * Adding or moving a random draw also shifts the draws after it, so the same seed gives another
 * picture.
 */
#include "shader_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "wave_noise.h"

namespace tools::make_sample_bucket {

namespace {

// The sky stops run from the top of the picture to the horizon, so sky[3] is the colour nearest
// the sun path.
struct Mood {
    std::array<std::uint32_t, 4> sky;
    std::uint32_t sun;
    std::uint32_t ridge;
    bool isAurora;
};

constexpr std::array<Mood, 5> kMoods = {{
    {{0x1B1446, 0x6A2C70, 0xE45A4F, 0xFFB35C}, 0xFFE3A3, 0x1A1030, false},  // sunset
    {{0x0E2350, 0x4F5FA8, 0xF29BB2, 0xFFD9B8}, 0xFFF1D6, 0x1F2340, false},  // dawn
    {{0x3A1C05, 0xA8501A, 0xF0A030, 0xFFE08A}, 0xFFF4C0, 0x2A1406, false},  // golden hour
    {{0x020614, 0x07163A, 0x0F2A55, 0x1A3D6B}, 0xDDEBFF, 0x040814, true},   // aurora night
    {{0x05121F, 0x0B3047, 0x1F6F8B, 0x7FD1C9}, 0xE9FFF8, 0x03121A, true},   // teal aurora
}};

// Triangles fan out from the sun. Eight rays stand 45 degrees apart, and the widest half-angle,
// 0.09 radians or about 5 degrees, keeps even twelve rays from overlapping away from the sun.
void PaintRays(Canvas& c, Random& r, Point sun, const Rgb& colour, float reach) {
    const int rays = r.Int(7, 12);
    const float start = static_cast<float>(r.Real(0, std::numbers::pi / 6));
    for (int i = 0; i < rays; ++i) {
        const float angle = start + static_cast<float>(i) * std::numbers::pi_v<float> * 2 /
                                        static_cast<float>(rays);
        const float spread = static_cast<float>(r.Real(0.04, 0.09));
        c.FillPolygon(
            {sun,
             {sun.x + std::cos(angle - spread) * reach, sun.y + std::sin(angle - spread) * reach},
             {sun.x + std::cos(angle + spread) * reach, sun.y + std::sin(angle + spread) * reach}},
            colour, 0.07f);
    }
}

// One slow wave sets the height of the curtain for each column and a quick one its brightness.
void PaintAurora(Canvas& c, Random& r, float horizon) {
    const WaveNoise path(r, static_cast<float>(c.Width()) * 0.8f);
    const WaveNoise folds(r, static_cast<float>(c.Width()) * 0.12f);
    const Rgb green = Rgb::Hex(0x4DFFB0);
    const Rgb violet = Rgb::Hex(0xB07CFF);
    const float band = horizon * 0.18f;
    for (int x = 0; x < c.Width(); ++x) {
        const float fx = static_cast<float>(x);
        const float centre = horizon * (0.42f + 0.18f * path.At(fx));
        const float curtain = 0.55f + 0.45f * folds.At(fx);
        for (int y = 0; y < static_cast<int>(horizon); ++y) {
            // Distance from the centre in bands, positive downwards. Half a band below gives
            // exp(-1), about 0.37; half a band above gives exp(-0.6), about 0.55.
            const float d = (static_cast<float>(y) - centre) / band;
            // Sharp lower edge, long faint upper fringe, as real curtains look.
            const float falloff = d > 0 ? std::exp(-d * d * 4) : std::exp(d * 1.2f);
            const float strength = falloff * curtain * 0.55f;
            if (strength > 0.01f) {
                c.Add(x, y, green.Lerp(violet, std::clamp(-d * 0.5f, 0.0f, 1.0f)), strength);
            }
        }
    }
}

void PaintStars(Canvas& c, Random& r, float horizon) {
    for (int i = 0; i < c.Width() / 4; ++i) {
        c.Blend(r.Int(0, c.Width() - 1), r.Int(0, static_cast<int>(horizon * 0.8f)), Rgb{1, 1, 1},
                static_cast<float>(r.Real(0.3, 0.9)));
    }
}

void PaintClouds(Canvas& c, Random& r, const Rgb& lit, float horizon) {
    const int clouds = r.Int(3, 6);
    for (int i = 0; i < clouds; ++i) {
        const float x = static_cast<float>(r.Real(0, c.Width()));
        const float y = static_cast<float>(r.Real(0.15, 0.6)) * horizon;
        const float size = static_cast<float>(r.Real(0.04, 0.09)) * static_cast<float>(c.Width());
        // Puff centres lie 0.6 of a size apart and radii are at least 0.4, so neighbours overlap
        // and the cloud looks denser inside.
        for (int puff = 0; puff < 5; ++puff) {
            c.FillCircle(x + (static_cast<float>(puff) - 2) * size * 0.6f,
                         y + static_cast<float>(r.Real(-0.2, 0.2)) * size,
                         size * static_cast<float>(r.Real(0.4, 0.7)), lit, 0.22f);
        }
    }
}

void MirrorWater(Canvas& c, Random& r, float horizon, const Rgb& tint) {
    const WaveNoise ripple(r, 9.0f);
    const int top = static_cast<int>(horizon);
    for (int y = top; y < c.Height(); ++y) {
        const float depth = static_cast<float>(y - top) / static_cast<float>(c.Height() - top);
        // With top at 300, row 300 copies row 299 and row 301 copies row 298. Reading only above
        // the horizon keeps the loop from copying its own output.
        const int mirrored = std::clamp(2 * top - y - 1, 0, c.Height() - 1);
        // The whole row slides together, by about 2 pixels at the horizon and up to about 12 at
        // the bottom.
        const int shift = static_cast<int>(ripple.At(static_cast<float>(y)) * (2 + depth * 10));
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb sky = c.Get(std::clamp(x + shift, 0, c.Width() - 1), mirrored);
            c.Blend(x, y, sky.Lerp(tint, 0.25f + depth * 0.45f).Scaled(0.85f), 1.0f);
        }
    }
}

void PaintSunPath(Canvas& c, Random& r, float x, float horizon, float width, const Rgb& sun) {
    for (int i = 0; i < c.Height() / 2; ++i) {
        const float y = static_cast<float>(r.Real(horizon, c.Height()));
        // The path widens towards the viewer: 0.3 of the width at the horizon, about 1.1 at the
        // bottom when the horizon is at 0.6 of the height.
        const float spread = width * (0.3f + (y - horizon) / static_cast<float>(c.Height()) * 2);
        const float sx = x + static_cast<float>(r.Real(-1, 1)) * spread;
        c.FillRect(sx, y, width * static_cast<float>(r.Real(0.2, 0.8)), 1.5f, sun, 0.5f);
    }
}

}  // namespace

void ShaderPainter::Paint(Canvas& c, Random& r) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const Mood& mood = kMoods[static_cast<std::size_t>(r.Int(0, kMoods.size() - 1))];
    const float horizon = h * static_cast<float>(r.Real(0.58, 0.68));
    const Rgb sun = Rgb::Hex(mood.sun);
    std::vector<Rgb> sky;
    for (std::uint32_t stop : mood.sky) {
        sky.push_back(Rgb::Hex(stop));
    }
    c.VerticalGradient(sky, 0, static_cast<int>(horizon));

    // A moon hangs high in the sky, while a sun sits low enough for the far ridge to cover part of
    // it.
    const Point sunAt{
        w * static_cast<float>(r.Real(0.25, 0.75)),
        horizon * static_cast<float>(mood.isAurora ? r.Real(0.15, 0.3) : r.Real(0.65, 0.85))};
    if (mood.isAurora) {
        PaintStars(c, r, horizon);
        PaintAurora(c, r, horizon);
        c.FillCircle(sunAt.x, sunAt.y, h * 0.035f, sun);  // the moon
        c.Glow(sunAt.x, sunAt.y, h * 0.15f, sun, 0.25f);
    } else {
        PaintRays(c, r, sunAt, sun, w);
        PaintClouds(c, r, sky[3].Lerp(sun, 0.5f), horizon);
        c.Glow(sunAt.x, sunAt.y, h * 0.6f, sun, 0.45f);
        c.FillCircle(sunAt.x, sunAt.y, h * 0.07f, sun);
    }

    const Rgb ridge = Rgb::Hex(mood.ridge);
    const WaveNoise far(r, w * 0.5f);
    const WaveNoise near(r, w * 0.35f);
    // The far ridge is mixed with sky colour to look distant. Neither ridge dips below the
    // horizon: the near one still rises about 0.004 of the height at its lowest.
    c.FillBelow([&](float x) { return horizon - h * (0.09f + 0.05f * far.At(x)); },
                [&](int, int, float) { return ridge.Lerp(sky[2], 0.35f); });
    c.FillBelow([&](float x) { return horizon - h * (0.035f + 0.03f * near.At(x)); },
                [&](int, int, float) { return ridge; });

    // Must follow the ridges, or they would have no reflection; the sun path then lies on top of
    // the water.
    MirrorWater(c, r, horizon, sky[1]);
    PaintSunPath(c, r, sunAt.x, horizon, h * (mood.isAurora ? 0.03f : 0.08f), sun);
}

}  // namespace tools::make_sample_bucket
