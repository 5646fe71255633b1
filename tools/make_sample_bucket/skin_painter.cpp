/*
 * Paints one to three blocky figures on a floor, each built cell by cell on a grid 16 wide and 32
 * high. Paint places the figures, PaintCharacter draws a shadow and walks the grid, and HeadPixel
 * and BodyPixel turn a cell into a colour from the Outfit chosen once per figure. Row 0 is the top
 * of the head, so a figure is measured upwards from its feet.
 */
#include "skin_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools::make_sample_bucket {

namespace {

constexpr std::array<std::uint32_t, 5> kSkinTones = {0xF1C7A5, 0xD9A47C, 0xB27A52, 0x8A5A3B,
                                                     0x9FD39A};
constexpr std::array<std::uint32_t, 6> kHair = {0x3B2416, 0x1E1E24, 0xD9A640,
                                                0xA8432A, 0xE8E8F0, 0x5A3E8C};
constexpr std::array<std::uint32_t, 9> kClothes = {0x2F6FD6, 0xC0392B, 0x27AE60, 0x8E44AD, 0xF39C12,
                                                   0x34495E, 0x16A085, 0x7F8C8D, 0xE84393};

enum class Headwear { Hair, Helmet, Hood, Mask };

struct Outfit {
    Rgb skin;
    Rgb hair;
    Rgb shirt;
    Rgb trim;
    Rgb pants;
    Rgb shoes;
    Rgb eyes;
    Headwear headwear;
};

Rgb PickHex(Random& r, std::span<const std::uint32_t> colours) {
    return Rgb::Hex(r.Pick(colours));
}

Outfit MakeOutfit(Random& r) {
    Outfit o;
    o.skin = PickHex(r, kSkinTones);
    o.hair = PickHex(r, kHair);
    o.shirt = PickHex(r, kClothes);
    o.trim = o.shirt.Lerp(Rgb{1, 1, 1}, 0.35f);
    // Darkened so that trousers differ from the shirt even when both picks give the same colour.
    o.pants = PickHex(r, kClothes).Scaled(0.7f);
    o.shoes = Rgb::Hex(0x3A2A20);
    o.eyes = r.Chance(0.5) ? Rgb::Hex(0x2F6FD6) : Rgb::Hex(0x3B7A3B);
    const double roll = r.Unit();
    // The limits are running totals: 55% hair, 20% helmet, 15% hood and 10% mask. A roll of 0.6
    // gives a helmet.
    o.headwear = roll < 0.55   ? Headwear::Hair
                 : roll < 0.75 ? Headwear::Helmet
                 : roll < 0.9  ? Headwear::Hood
                               : Headwear::Mask;
    // Comes after the picks because it replaces the shirt and its trim with metal colours;
    // HeadPixel paints the helmet in the shirt colour, so both match.
    if (o.headwear == Headwear::Helmet) {
        o.shirt = Rgb::Hex(0xA9B0BA);
        o.trim = Rgb::Hex(0xD4AF37);
    }
    return o;
}

// The head on an 8×8 grid: row 0 is the top.
Rgb HeadPixel(const Outfit& o, int x, int y) {
    // Headwear is tested first and returns early; a break means the cell shows the face below. The
    // mask leaves rows 2 to 4 open, so the eyes show but the mouth does not.
    switch (o.headwear) {
        case Headwear::Helmet:
            if (y < 3 || x == 0 || x == 7)
                return o.shirt;
            if (y == 3)
                return Rgb::Hex(0x202028);  // visor slit
            break;
        case Headwear::Hood:
            if (y < 2 || x == 0 || x == 7)
                return o.shirt.Scaled(0.8f);
            break;
        case Headwear::Mask:
            if (y < 2)
                return Rgb::Hex(0x1C1C22);
            if (y >= 5)
                return Rgb::Hex(0x1C1C22);
            break;
        case Headwear::Hair:
            if (y < 2 || (y < 4 && (x == 0 || x == 7)))
                return o.hair;
            break;
    }
    // Each eye is a white cell with the coloured one to its right, so both look the same way.
    if (y == 4 && (x == 1 || x == 5))
        return Rgb{1, 1, 1};
    if (y == 4 && (x == 2 || x == 6))
        return o.eyes;
    if (y == 6 && x >= 3 && x <= 4)
        return o.skin.Scaled(0.7f);
    return o.skin;
}

// The body, arms and legs on a 16-wide grid: rows 8 to 19 body and arms, 20 to 31 legs.
Rgb BodyPixel(const Outfit& o, int x, int y) {
    const bool isArm = x < 4 || x >= 12;
    if (y < 20) {
        if (isArm) {
            return y >= 16 ? o.skin : o.shirt.Scaled(0.9f);
        }
        // Tested before the trim, so the belt runs unbroken across the middle columns.
        if (y == 17)
            return Rgb::Hex(0x4A3020);  // belt
        if (x == 7 || x == 8)
            return o.trim;
        return o.shirt;
    }
    // PaintCharacter skips these cells beside the legs, so this colour is not drawn.
    if (isArm)
        return {};
    if (y >= 29)
        return o.shoes;
    return o.pants;
}

void PaintCharacter(Canvas& c, Random& r, float centreX, float footY, float pixel) {
    const Outfit outfit = MakeOutfit(r);
    // Grain is hashed from this one number and the cell, so the grid loop takes no further draws
    // from r.
    const std::uint64_t salt = r.Next();
    c.FillRoundedRect(centreX - pixel * 9, footY - pixel * 0.8f, pixel * 18, pixel * 1.6f,
                      pixel * 0.8f, Rgb{0, 0, 0}, 0.35f);
    const float left = centreX - pixel * 8;
    const float top = footY - pixel * 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x) {
            Rgb colour;
            if (y < 8) {
                if (x < 4 || x >= 12)
                    continue;
                colour = HeadPixel(outfit, x - 4, y);
            } else {
                if (y >= 20 && (x < 4 || x >= 12))
                    continue;
                colour = BodyPixel(outfit, x, y);
            }
            // Light from the upper left, plus a little per-pixel grain.
            const float light =
                1.08f - 0.012f * static_cast<float>(y) - 0.01f * static_cast<float>(x);
            const float grain = 0.93f + 0.14f * Random::Hash(salt, x, y);
            // The extra half unit makes neighbours overlap, which hides seams where cell edges
            // fall between canvas pixels.
            c.FillRect(left + static_cast<float>(x) * pixel, top + static_cast<float>(y) * pixel,
                       pixel + 0.5f, pixel + 0.5f, colour.Scaled(light * grain));
        }
    }
}

}  // namespace

void SkinPainter::Paint(Canvas& c, Random& r) {
    const float w = static_cast<float>(c.Width());
    const float h = static_cast<float>(c.Height());
    const Rgb base = PickHex(r, kClothes).Scaled(0.5f);
    c.VerticalGradient({base.Scaled(0.6f), base, base.Lerp(Rgb{1, 1, 1}, 0.15f)}, 0, c.Height());
    const float floorY = h * 0.9f;
    c.FillRect(0, floorY, w, h - floorY, base.Scaled(0.5f));

    const int count = r.Int(1, 3);
    // A lone figure is 32 × 0.02 = 0.64 of the picture height; in a group each is about 0.58.
    const float pixel = h * (count == 1 ? 0.02f : 0.018f);
    for (int i = 0; i < count; ++i) {
        // Each figure gets the middle of its own slot: with three, 1/6, 1/2 and 5/6 of the width,
        // moved by at most 0.04.
        const float x = w * (static_cast<float>(i) + 0.5f) / static_cast<float>(count) +
                        static_cast<float>(r.Real(-0.04, 0.04)) * w;
        c.Glow(x, h * 0.45f, h * 0.55f, Rgb::Hex(0xFFF2D6), 0.25f);
        PaintCharacter(c, r, x, floorY, pixel);
    }
}

}  // namespace tools::make_sample_bucket
