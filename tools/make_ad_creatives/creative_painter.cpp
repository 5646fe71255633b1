/*
 * Paints advertising pictures from one accent colour and one motif name. Icon, image and banner
 * each lay down a background made of the accent mixed with white or ink, then call DrawMotif,
 * which picks the figure. Figures are placed in fractions of a size around a centre, with y
 * pointing down, so the same drawing fits all three formats. Later fills cover earlier ones, so
 * the order of the calls is the order of the layers. The two small symbols use neither accent nor
 * motif.
 */
#include "creative_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace make_ad_creatives {

using make_assets::Paint;
using make_assets::PictureCanvas;
using C = PictureCanvas;

namespace {

const Paint kWhite{1, 1, 1, 1};
const Paint kInk{0.09f, 0.1f, 0.13f, 1};

// Linear blend in which t 0 gives a and t 1 gives b; t is not clamped. The result is opaque
// whatever the alphas of a and b, so transparency has to be added afterwards with WithAlpha.
Paint Mix(Paint a, Paint b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Paint WithAlpha(Paint paint, float alpha) {
    paint.a = alpha;
    return paint;
}

// A vertical gradient from top to bottom over the whole picture.
void VerticalGradient(PictureCanvas& canvas, Paint top, Paint bottom) {
    // The whole picture is first filled with the top colour, then the bottom colour is laid over
    // it with a strength that grows downwards.
    canvas.Fill(
        C::Rect(0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())),
        top);
    float height = static_cast<float>(canvas.Height());
    // In a picture 200 high, row 50 gets 50 / 200 = 0.25 of the bottom colour.
    canvas.FillAlpha([height](float, float y) { return std::clamp(y / height, 0.0f, 1.0f); },
                     bottom);
}

// Works as VerticalGradient does, with x in place of y: the left colour is the base and the right
// one fades in.
void HorizontalGradient(PictureCanvas& canvas, Paint left, Paint right) {
    canvas.Fill(
        C::Rect(0, 0, static_cast<float>(canvas.Width()), static_cast<float>(canvas.Height())),
        left);
    float width = static_cast<float>(canvas.Width());
    canvas.FillAlpha([width](float x, float) { return std::clamp(x / width, 0.0f, 1.0f); }, right);
}

}  // namespace

CreativePainter::CreativePainter(std::string motif, Paint accent)
    : _motif(std::move(motif)), _accent(accent) {}

void CreativePainter::DrawIcon(PictureCanvas& canvas) const {
    // Only the width is read, so the canvas is taken to be square. At 100 pixels the tile's corner
    // radius is 22 and the inner shape's is 21, starting one pixel in, so both corners share the
    // centre (22, 22).
    float size = static_cast<float>(canvas.Width());
    canvas.Fill(C::RoundedRect(0, 0, size, size, size * 0.22f), Mix(_accent, kWhite, 0.15f));
    // The gradient stays a pixel inside the tile, so the tile's smooth edge shows.
    C::Shape inside = C::RoundedRect(1, 1, size - 1, size - 1, size * 0.22f - 1);
    canvas.FillAlpha(
        [size, inside](float x, float y) {
            return inside(x, y) ? std::clamp(y / size, 0.0f, 1.0f) : 0.0f;
        },
        Mix(_accent, kInk, 0.35f));
    DrawMotif(canvas, size * 0.5f, size * 0.52f, size * 0.62f);
}

void CreativePainter::DrawImage(PictureCanvas& canvas) const {
    float width = static_cast<float>(canvas.Width());
    float height = static_cast<float>(canvas.Height());
    // Darker at the top and lighter towards the horizon.
    VerticalGradient(canvas, Mix(_accent, kInk, 0.55f), Mix(_accent, kWhite, 0.35f));
    // Soft circles in the sky.
    for (int i = 0; i < 7; ++i) {
        // Seven circles run from 8% to 92% of the width. The remainders step the height through
        // 18%, 27% and 36% and the radius through 10, 16, 22 and 28, so the row looks scattered
        // yet is the same on each run. The radii are in pixels and do not scale with the picture.
        float x = width * (0.08f + 0.14f * static_cast<float>(i));
        float y = height * (0.18f + 0.09f * static_cast<float>(i % 3));
        canvas.Fill(C::Disc(x, y, 10.0f + 6.0f * static_cast<float>(i % 4)),
                    WithAlpha(kWhite, 0.18f));
    }
    // A hill whose centre lies below the lower edge: its top is at 1.05 - 0.28 = 0.77 of the
    // height, and it is wider than the picture, so no side end shows.
    canvas.Fill(C::Ellipse(width * 0.5f, height * 1.05f, width * 0.75f, height * 0.28f),
                Mix(_accent, kInk, 0.25f));
    DrawMotif(canvas, width * 0.5f, height * 0.52f, height * 0.62f);
}

void CreativePainter::DrawBanner(PictureCanvas& canvas) const {
    float width = static_cast<float>(canvas.Width());
    float height = static_cast<float>(canvas.Height());
    HorizontalGradient(canvas, Mix(_accent, kInk, 0.8f), Mix(_accent, kInk, 0.15f));
    for (int i = 0; i < 6; ++i) {
        // Small dots between 55% and 85% of the width, alternately high and low.
        float x = width * (0.55f + 0.06f * static_cast<float>(i));
        canvas.Fill(C::Disc(x, height * (i % 2 == 0 ? 0.3f : 0.72f), 4), WithAlpha(kWhite, 0.3f));
    }
    // Placed from the right edge in units of the height, so it keeps its margin on wide banners.
    // At 320 by 50 the centre is at 282.5 and the size is 40, which leaves the left part free.
    DrawMotif(canvas, width - height * 0.75f, height * 0.5f, height * 0.8f);
}

// Names must match exactly; any other motif falls through to the planet instead of failing.
void CreativePainter::DrawMotif(PictureCanvas& canvas, float cx, float cy, float size) const {
    if (_motif == "pixel_pets") {
        DrawCat(canvas, cx, cy, size);
    } else if (_motif == "sky_racer") {
        DrawPlane(canvas, cx, cy, size);
    } else if (_motif == "word_garden") {
        DrawFlower(canvas, cx, cy, size);
    } else {
        DrawPlanet(canvas, cx, cy, size);
    }
}

// The ears come first so that the head, in the same fur colour, covers their lower corners and the
// outline becomes one shape. The face goes on top.
void CreativePainter::DrawCat(PictureCanvas& canvas, float cx, float cy, float s) const {
    Paint fur = Mix(_accent, kWhite, 0.25f);
    canvas.Fill(C::Polygon({{cx - s * 0.42f, cy - s * 0.05f},
                            {cx - s * 0.34f, cy - s * 0.48f},
                            {cx - s * 0.08f, cy - s * 0.22f}}),
                fur);
    canvas.Fill(C::Polygon({{cx + s * 0.42f, cy - s * 0.05f},
                            {cx + s * 0.34f, cy - s * 0.48f},
                            {cx + s * 0.08f, cy - s * 0.22f}}),
                fur);
    canvas.Fill(C::Ellipse(cx, cy + s * 0.05f, s * 0.45f, s * 0.38f), fur);
    canvas.Fill(C::Disc(cx - s * 0.16f, cy - s * 0.02f, s * 0.06f), kInk);
    canvas.Fill(C::Disc(cx + s * 0.16f, cy - s * 0.02f, s * 0.06f), kInk);
    canvas.Fill(C::Polygon({{cx - s * 0.05f, cy + s * 0.1f},
                            {cx + s * 0.05f, cy + s * 0.1f},
                            {cx, cy + s * 0.16f}}),
                Paint{0.95f, 0.45f, 0.55f, 1});
    canvas.Fill(
        C::Line({cx - s * 0.2f, cy + s * 0.2f}, {cx - s * 0.45f, cy + s * 0.15f}, s * 0.015f),
        kInk);
    canvas.Fill(
        C::Line({cx + s * 0.2f, cy + s * 0.2f}, {cx + s * 0.45f, cy + s * 0.15f}, s * 0.015f),
        kInk);
}

// The plane flies to the right. Both wings start on the centre line and are drawn before the body,
// which hides their roots; the upper wing is a little lighter than the lower one.
void CreativePainter::DrawPlane(PictureCanvas& canvas, float cx, float cy, float s) const {
    canvas.Fill(C::Polygon({{cx - s * 0.05f, cy},
                            {cx - s * 0.32f, cy - s * 0.38f},
                            {cx - s * 0.18f, cy - s * 0.38f},
                            {cx + s * 0.14f, cy}}),
                Mix(_accent, kWhite, 0.6f));
    canvas.Fill(C::Polygon({{cx - s * 0.05f, cy},
                            {cx - s * 0.32f, cy + s * 0.38f},
                            {cx - s * 0.18f, cy + s * 0.38f},
                            {cx + s * 0.14f, cy}}),
                Mix(_accent, kWhite, 0.45f));
    canvas.Fill(C::Ellipse(cx, cy, s * 0.48f, s * 0.1f), kWhite);
    canvas.Fill(C::Polygon({{cx - s * 0.42f, cy},
                            {cx - s * 0.5f, cy - s * 0.2f},
                            {cx - s * 0.4f, cy - s * 0.2f},
                            {cx - s * 0.3f, cy}}),
                kWhite);
    canvas.Fill(C::Ellipse(cx + s * 0.3f, cy - s * 0.02f, s * 0.08f, s * 0.045f),
                Mix(_accent, kInk, 0.4f));
}

// The stem and leaf are drawn first so that the blossom, centred 0.1 of the size above cy, covers
// the stem's upper end.
void CreativePainter::DrawFlower(PictureCanvas& canvas, float cx, float cy, float s) const {
    Paint green{0.25f, 0.62f, 0.34f, 1};
    canvas.Fill(C::Line({cx, cy}, {cx, cy + s * 0.5f}, s * 0.05f), green);
    canvas.Fill(C::Ellipse(cx + s * 0.14f, cy + s * 0.34f, s * 0.14f, s * 0.06f), green);
    constexpr float kPi = 3.14159265f;
    for (int i = 0; i < 6; ++i) {
        // Six petals at steps of 60 degrees. Neighbouring centres are 0.2 of the size apart and
        // each radius is 0.14, so the petals overlap into a closed ring.
        float angle = static_cast<float>(i) * kPi / 3.0f;
        canvas.Fill(C::Disc(cx + std::cos(angle) * s * 0.2f,
                            cy - s * 0.1f + std::sin(angle) * s * 0.2f, s * 0.14f),
                    Mix(_accent, kWhite, 0.45f));
    }
    // The petals reach to 0.2 - 0.14 = 0.06 from the middle, so a disc of 0.12 closes the gap
    // there.
    canvas.Fill(C::Disc(cx, cy - s * 0.1f, s * 0.12f), Paint{0.99f, 0.82f, 0.3f, 1});
}

void CreativePainter::DrawPlanet(PictureCanvas& canvas, float cx, float cy, float s) const {
    canvas.Fill(C::Disc(cx, cy, s * 0.3f), Mix(_accent, kWhite, 0.3f));
    canvas.Fill(C::Disc(cx - s * 0.08f, cy - s * 0.08f, s * 0.12f), WithAlpha(kWhite, 0.25f));
    // The ring is a wide ellipse with a smaller one cut out, 0.1 of the size thick at the sides
    // and 0.05 above and below. It is drawn after the disc and so lies in front of the planet all
    // the way round.
    canvas.Fill(
        C::Minus(C::Ellipse(cx, cy, s * 0.5f, s * 0.12f), C::Ellipse(cx, cy, s * 0.4f, s * 0.07f)),
        Mix(_accent, kWhite, 0.7f));
    canvas.Fill(C::Disc(cx + s * 0.38f, cy - s * 0.3f, s * 0.07f), kWhite);
}

// A triangle pointing right with a white letter i on it. The area around it is left as it was, and
// the canvas is taken to be square.
void CreativePainter::DrawAdChoices(PictureCanvas& canvas) {
    float s = static_cast<float>(canvas.Width());
    Paint blue{0.0f, 0.68f, 0.9f, 1};
    canvas.Fill(C::Polygon({{s * 0.12f, s * 0.1f}, {s * 0.9f, s * 0.5f}, {s * 0.12f, s * 0.9f}}),
                blue);
    canvas.Fill(C::Disc(s * 0.36f, s * 0.32f, s * 0.06f), kWhite);
    canvas.Fill(C::Line({s * 0.36f, s * 0.45f}, {s * 0.36f, s * 0.7f}, s * 0.1f), kWhite);
}

// Two crossing white strokes with no backing of their own, so the cross needs a darker surface
// behind it to be seen.
void CreativePainter::DrawClose(PictureCanvas& canvas) {
    float s = static_cast<float>(canvas.Width());
    canvas.Fill(C::Line({s * 0.22f, s * 0.22f}, {s * 0.78f, s * 0.78f}, s * 0.11f), kWhite);
    canvas.Fill(C::Line({s * 0.78f, s * 0.22f}, {s * 0.22f, s * 0.78f}, s * 0.11f), kWhite);
}

}  // namespace make_ad_creatives
