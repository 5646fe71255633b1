// Draws the engine's own UI pictures and synthesises its tap sound, and draws the app's icon:
//   make-assets --out ASSETS_DIR   → ASSETS_DIR/ui/*.png, ui/sprites.txt, sounds/tap.wav
//   make-assets --icons-out DIR    → DIR/icon-48.png, icon-128.png, icon-256.png, icon.svg
// Everything is drawn from shapes in code, white where the UI tints it, so the output is
// reproducible and ours. Sections: list · panels and shapes · icons · flags · sound · main.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app_icon.h"
#include "picture_canvas.h"
#include "wave_file.h"

namespace make_assets {
namespace {

using Shape = PictureCanvas::Shape;
using C = PictureCanvas;

const Paint kWhite{1, 1, 1, 1};

// Takes 0xRRGGBB and returns an opaque paint: 0xC8102E becomes 200, 16 and 46 over 255, about
// 0.78, 0.06 and 0.18.
Paint Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1};
}

// The lambda copies both shapes, so the result stays valid after the arguments are gone.
Shape Intersect(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && b(x, y); };
}

// One row of the picture table. The draw functions use fixed pixel coordinates, so width and
// height must match the size the function was written for; changing them here crops the drawing or
// leaves a gap instead of scaling it.
struct Picture {
    std::string name;
    int width;
    int height;
    // Nine-slice borders in pixels: left, bottom, right, top.
    int border[4];
    void (*draw)(PictureCanvas&);
};

// ---- panels and shapes ----

void DrawPanel(PictureCanvas& canvas) {
    // The corner radius of 18 stays inside the 24-pixel borders given in the table, so the curves
    // lie wholly in the nine-slice corners and only straight edges stretch. The small variant
    // keeps the same rule with 8 inside 10.
    canvas.Fill(C::RoundedRect(0, 0, 64, 64, 18), kWhite);
}

void DrawRoundedSmall(PictureCanvas& canvas) {
    canvas.Fill(C::RoundedRect(0, 0, 32, 32, 8), kWhite);
}

void DrawCircle(PictureCanvas& canvas) {
    // A radius of 63 in a 128-pixel picture leaves one pixel clear all round, so the smoothed edge
    // is not cut off. The ring has the same outer radius and so the same outline.
    canvas.Fill(C::Disc(64, 64, 63), kWhite);
}

void DrawRing(PictureCanvas& canvas) {
    canvas.Fill(C::Ring(64, 64, 50, 63), kWhite);
}

void DrawParticleDot(PictureCanvas& canvas) {
    canvas.FillAlpha(
        [](float x, float y) {
            // Falls from 1 at the centre to 0 at 31 pixels, just inside the picture's edge; max
            // keeps the corners from going negative. Squaring softens the rim: 15.5 pixels out, t
            // is 0.5 and the alpha 0.25.
            const float t = std::max(0.0f, 1.0f - std::hypot(x - 32, y - 32) / 31.0f);
            return t * t;
        },
        kWhite);
}

// ---- icons (64 × 64, white) ----

void DrawBackArrow(PictureCanvas& canvas) {
    // The three strokes start at the same point, where their round ends merge into one tip. As a
    // union they are painted in one pass, so overlaps do not blend twice at the smoothed edges.
    canvas.Fill(C::Union({C::Line({16, 32}, {50, 32}, 7), C::Line({16, 32}, {31, 17}, 7),
                          C::Line({16, 32}, {31, 47}, 7)}),
                kWhite);
}

void DrawDownload(PictureCanvas& canvas) {
    // The shaft stops at 38, short of the tip at 42, so its round end stays within the arrowhead.
    // The last three strokes form the tray, joined at their shared corners.
    canvas.Fill(C::Union({C::Line({32, 8}, {32, 38}, 7), C::Line({32, 42}, {19, 29}, 7),
                          C::Line({32, 42}, {45, 29}, 7), C::Line({10, 44}, {10, 54}, 6),
                          C::Line({10, 54}, {54, 54}, 6), C::Line({54, 54}, {54, 44}, 6)}),
                kWhite);
}

// Shared by the on and off icons, so the speaker stays in place when one replaces the other.
Shape SpeakerBody() {
    return C::Polygon({{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}});
}

void DrawSpeakerOn(PictureCanvas& canvas) {
    // Both waves are centred on (36, 32) and open to the right, since angle 0 points right and the
    // ranges are symmetric about it.
    canvas.Fill(
        C::Union({SpeakerBody(), C::Arc(36, 32, 10, 15, -50, 50), C::Arc(36, 32, 20, 25, -55, 55)}),
        kWhite);
}

void DrawSpeakerOff(PictureCanvas& canvas) {
    canvas.Fill(
        C::Union({SpeakerBody(), C::Line({42, 24}, {57, 40}, 5), C::Line({42, 40}, {57, 24}, 5)}),
        kWhite);
}

void DrawPlay(PictureCanvas& canvas) {
    canvas.Fill(C::Polygon({{20, 12}, {54, 32}, {20, 52}}), kWhite);
}

void DrawStar(PictureCanvas& canvas) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the outer and inner radius. The first is
        // at -90 degrees, which is up because y grows down: (32, 5). The centre is at 34, not 32,
        // because a five-pointed star reaches 29 up but only about 23.5 down.
        const float radius = i % 2 == 0 ? 29.0f : 12.0f;
        const float angle = static_cast<float>(-M_PI / 2 + i * M_PI / 5);
        points.push_back({32 + radius * std::cos(angle), 34 + radius * std::sin(angle)});
    }
    canvas.Fill(C::Polygon(points), kWhite);
}

void DrawGlobe(PictureCanvas& canvas) {
    // Trims the three horizontal bars to the globe. Its radius of 25 overlaps the outline, which
    // starts at 24, so no gap shows where they meet. The curved meridian is a larger ellipse with
    // a smaller one cut out.
    const Shape inside = C::Disc(32, 32, 25);
    canvas.Fill(
        C::Union({C::Ring(32, 32, 24, 28.5f),
                  C::Minus(C::Ellipse(32, 32, 12, 26), C::Ellipse(32, 32, 8.5f, 24)),
                  Intersect(C::Rect(4, 30.5f, 60, 33.5f), inside),
                  Intersect(C::Rect(4, 18.5f, 60, 21.5f), inside),
                  Intersect(C::Rect(4, 42.5f, 60, 45.5f), inside), C::Rect(30.5f, 5, 33.5f, 59)}),
        kWhite);
}

void DrawInfo(PictureCanvas& canvas) {
    canvas.Fill(C::Union({C::Ring(32, 32, 24, 28.5f), C::Disc(32, 19, 3.8f),
                          C::RoundedRect(28.5f, 26, 35.5f, 47, 2)}),
                kWhite);
}

void DrawAdChoices(PictureCanvas& canvas) {
    // The smaller triangle is cut out to leave an outline, and the dot and bar inside it form the
    // letter i.
    canvas.Fill(C::Union({C::Minus(C::Polygon({{12, 8}, {56, 32}, {12, 56}}),
                                   C::Polygon({{19, 20}, {42, 32}, {19, 44}})),
                          C::Disc(25.5f, 27, 2.4f), C::Rect(24, 30.5f, 27, 38)}),
                kWhite);
}

void DrawCheck(PictureCanvas& canvas) {
    canvas.Fill(C::Union({C::Line({13, 34}, {26, 47}, 7), C::Line({26, 47}, {51, 18}, 7)}), kWhite);
}

void DrawChevronDown(PictureCanvas& canvas) {
    canvas.Fill(C::Union({C::Line({16, 24}, {32, 40}, 7), C::Line({32, 40}, {48, 24}, 7)}), kWhite);
}

void DrawClose(PictureCanvas& canvas) {
    canvas.Fill(C::Union({C::Line({18, 18}, {46, 46}, 7), C::Line({18, 46}, {46, 18}, 7)}), kWhite);
}

// A circular arrow, clockwise, its head at the top: "load again".
void DrawRetry(PictureCanvas& canvas) {
    const float cx = 32;
    const float cy = 33;
    const float radius = 19;
    // The arc ends at -110 degrees, just left of the top, and the arrowhead goes there. The point
    // is about (25.5, 15.2); 12 pixels along the clockwise tangent put the tip near (36.8, 11.1),
    // and the base reaches 10 pixels to either side of the arc.
    const float end = static_cast<float>(-110 * M_PI / 180);
    const Point at{cx + radius * std::cos(end), cy + radius * std::sin(end)};
    const Point along{-std::sin(end), std::cos(end)};  // clockwise, y down
    const Point out{std::cos(end), std::sin(end)};
    const Point tip{at.x + 12 * along.x, at.y + 12 * along.y};
    // The sweep runs clockwise from -30 to 180 and goes on from -180 to -110, split where the
    // angle wraps round. The gap from -110 to -30 leaves room for the head.
    canvas.Fill(C::Union({C::Arc(cx, cy, radius - 3.5f, radius + 3.5f, -30, 180),
                          C::Arc(cx, cy, radius - 3.5f, radius + 3.5f, -180, -110),
                          C::Polygon({tip,
                                      {at.x + 10 * out.x, at.y + 10 * out.y},
                                      {at.x - 10 * out.x, at.y - 10 * out.y}})}),
                kWhite);
}

// ---- flags (96 × 64, in their own colours) ----

void DrawFlagUk(PictureCanvas& canvas) {
    const float w = 96;
    const float h = 64;
    // Each fill covers the ones before, so the order matters: field, white diagonals, red
    // diagonals, white cross, red cross. The widths come from the height: the white diagonals are
    // 12.8 pixels and the red 4.5, the white cross 21.3 and the red 12.8, which leaves white edges
    // showing.
    canvas.Fill(C::Rect(0, 0, w, h), Hex(0x012169));
    canvas.Fill(C::Union({C::Line({0, 0}, {w, h}, h * 0.2f), C::Line({0, h}, {w, 0}, h * 0.2f)}),
                kWhite);
    canvas.Fill(C::Union({C::Line({0, 0}, {w, h}, h * 0.07f), C::Line({0, h}, {w, 0}, h * 0.07f)}),
                Hex(0xC8102E));
    canvas.Fill(
        C::Union({C::Rect(0, h / 3, w, 2 * h / 3), C::Rect(w / 2 - h / 6, 0, w / 2 + h / 6, h)}),
        kWhite);
    canvas.Fill(C::Union({C::Rect(0, h * 0.4f, w, h * 0.6f),
                          C::Rect(w / 2 - h * 0.1f, 0, w / 2 + h * 0.1f, h)}),
                Hex(0xC8102E));
}

void DrawFlagRussia(PictureCanvas& canvas) {
    // White fills the whole picture and the lower two bands are painted over it, each a third of
    // the height.
    canvas.Fill(C::Rect(0, 0, 96, 64), kWhite);
    canvas.Fill(C::Rect(0, 64.0f / 3, 96, 128.0f / 3), Hex(0x0039A6));
    canvas.Fill(C::Rect(0, 128.0f / 3, 96, 64), Hex(0xD52B1E));
}

void DrawFlagSpain(PictureCanvas& canvas) {
    canvas.Fill(C::Rect(0, 0, 96, 64), Hex(0xAA151B));
    // The yellow band takes the middle half of the height, 16 to 48 of 64.
    canvas.Fill(C::Rect(0, 16, 96, 48), Hex(0xF1BF00));
    // The arms, reduced to a shield near the hoist.
    canvas.Fill(C::RoundedRect(22, 23, 36, 41, 4), Hex(0xAA151B));
}

void DrawFlagPortugal(PictureCanvas& canvas) {
    const float split = 96 * 0.4f;
    canvas.Fill(C::Rect(0, 0, split, 64), Hex(0x006600));
    canvas.Fill(C::Rect(split, 0, 96, 64), Hex(0xFF0000));
    // Centred on the line between the two fields at 38.4, and painted after both so that neither
    // covers it. The white shield and its smaller red inset follow in turn.
    canvas.Fill(C::Ring(split, 32, 12, 17), Hex(0xFFE000));
    canvas.Fill(C::RoundedRect(split - 8, 23, split + 8, 41, 4), kWhite);
    canvas.Fill(C::RoundedRect(split - 5, 26, split + 5, 38, 3), Hex(0xFF0000));
}

void DrawFlagBrazil(PictureCanvas& canvas) {
    canvas.Fill(C::Rect(0, 0, 96, 64), Hex(0x009C3B));
    canvas.Fill(C::Polygon({{8, 32}, {48, 6}, {88, 32}, {48, 58}}), Hex(0xFFDF00));
    canvas.Fill(C::Disc(48, 32, 16), Hex(0x002776));
    // The band is a piece of a large ring centred below the disc; intersecting it with the same
    // disc keeps it from running out over the yellow.
    canvas.Fill(Intersect(C::Ring(58, 60, 30, 34), C::Disc(48, 32, 16)), kWhite);
}

// The table that Run draws and lists, in this order. A new picture needs a draw function and a row
// here. The name becomes the file name and the first field of a space-separated line, so it should
// hold no spaces.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures{
        {"panel", 64, 64, {24, 24, 24, 24}, DrawPanel},
        {"rounded_small", 32, 32, {10, 10, 10, 10}, DrawRoundedSmall},
        {"circle", 128, 128, {0, 0, 0, 0}, DrawCircle},
        {"ring", 128, 128, {0, 0, 0, 0}, DrawRing},
        {"particle_dot", 64, 64, {0, 0, 0, 0}, DrawParticleDot},
        {"icon_back", 64, 64, {0, 0, 0, 0}, DrawBackArrow},
        {"icon_download", 64, 64, {0, 0, 0, 0}, DrawDownload},
        {"icon_speaker_on", 64, 64, {0, 0, 0, 0}, DrawSpeakerOn},
        {"icon_speaker_off", 64, 64, {0, 0, 0, 0}, DrawSpeakerOff},
        {"icon_play", 64, 64, {0, 0, 0, 0}, DrawPlay},
        {"icon_star", 64, 64, {0, 0, 0, 0}, DrawStar},
        {"icon_globe", 64, 64, {0, 0, 0, 0}, DrawGlobe},
        {"icon_info", 64, 64, {0, 0, 0, 0}, DrawInfo},
        {"icon_ad_choices", 64, 64, {0, 0, 0, 0}, DrawAdChoices},
        {"icon_check", 64, 64, {0, 0, 0, 0}, DrawCheck},
        {"icon_chevron_down", 64, 64, {0, 0, 0, 0}, DrawChevronDown},
        {"icon_close", 64, 64, {0, 0, 0, 0}, DrawClose},
        {"icon_retry", 64, 64, {0, 0, 0, 0}, DrawRetry},
        {"flag_uk", 96, 64, {0, 0, 0, 0}, DrawFlagUk},
        {"flag_russia", 96, 64, {0, 0, 0, 0}, DrawFlagRussia},
        {"flag_portugal", 96, 64, {0, 0, 0, 0}, DrawFlagPortugal},
        {"flag_brazil", 96, 64, {0, 0, 0, 0}, DrawFlagBrazil},
        {"flag_spain", 96, 64, {0, 0, 0, 0}, DrawFlagSpain},
    };
    return pictures;
}

// ---- sound ----

// A 30 ms click: a short high tone with a breath of noise at its start, decaying fast.
std::vector<float> TapSound(int rate) {
    // 1323 samples at 44100 Hz.
    const int count = rate * 30 / 1000;
    std::vector<float> samples(static_cast<size_t>(count));
    // A fixed seed gives the same noise, and so the same samples, on each run.
    uint32_t noise = 0x2545F491u;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^24 gives 0 up to but not including 1,
        // which is then spread over -1 to 1.
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        const float tone =
            std::sin(2 * static_cast<float>(M_PI) * 1800 * t) * std::exp(-t / 0.006f);
        // The noise dies four times as fast as the tone: after 6 ms the tone's envelope is at 0.37
        // and the noise's at 0.02.
        const float breath = white * std::exp(-t / 0.0015f);
        // Ramps down over the last 2 ms, about 88 samples at 44100 Hz, so the sound does not end
        // on a step that would be heard as a second click.
        const float fadeOut = std::min(1.0f, static_cast<float>(count - i) / (rate * 0.002f));
        // The weights add up to 0.8, so the sum stays within -1 to 1 without clipping.
        samples[static_cast<size_t>(i)] = (0.55f * tone + 0.25f * breath) * fadeOut;
    }
    return samples;
}

// ---- main ----

int Run(const std::filesystem::path& out) {
    const std::filesystem::path ui = out / "ui";
    const std::filesystem::path sounds = out / "sounds";
    std::filesystem::create_directories(ui);
    std::filesystem::create_directories(sounds);
    std::ofstream listing(ui / "sprites.txt", std::ios::trunc);
    listing << "# Written by tools/make_assets. name file left bottom right top (nine-slice, px)\n";
    std::string error;
    for (const Picture& picture : Pictures()) {
        PictureCanvas canvas(picture.width, picture.height);
        picture.draw(canvas);
        const std::string file = picture.name + ".png";
        // The first picture that cannot be saved ends the run with status 1; what was written
        // before it stays.
        if (!canvas.SavePng((ui / file).string(), &error)) {
            std::cerr << "make-assets: " << file << ": " << error << "\n";
            return 1;
        }
        // Written only once the PNG is saved, in the order the heading line names, as in "panel
        // panel.png 24 24 24 24".
        listing << picture.name << " " << file << " " << picture.border[0] << " "
                << picture.border[1] << " " << picture.border[2] << " " << picture.border[3]
                << "\n";
    }
    // The rate is passed twice and both must agree, or the click would play at the wrong pitch and
    // length.
    if (!WaveFile::Write((sounds / "tap.wav").string(), TapSound(44100), 44100, &error)) {
        std::cerr << "make-assets: " << error << "\n";
        return 1;
    }
    std::cout << "make-assets: " << Pictures().size() << " pictures and 1 sound in " << out.string()
              << "\n";
    return 0;
}

}  // namespace
}  // namespace make_assets

int main(int argc, char** argv) {
    constexpr const char* kUsage = "usage: make-assets [--out ASSETS_DIR] [--icons-out DIR]\n";
    std::filesystem::path out;
    std::filesystem::path iconsOut;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that comes last without its value fails this test and falls through to the
        // usage message. The increment consumes the value, so it is not read as an option itself;
        // a repeated option keeps its last value.
        if (argument == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (argument == "--icons-out" && i + 1 < argc) {
            iconsOut = argv[++i];
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    // An empty path stands for an option not given, so at least one folder is needed. Status 2
    // means wrong usage, 1 a failed write.
    if (out.empty() && iconsOut.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // Both jobs may run in one call, the assets first; if they fail, the icons are not attempted.
    if (!out.empty()) {
        if (const int status = make_assets::Run(out); status != 0) {
            return status;
        }
    }
    if (!iconsOut.empty()) {
        std::string error;
        if (!make_assets::WriteAppIcons(iconsOut, &error)) {
            std::cerr << "make-assets: " << error << "\n";
            return 1;
        }
        std::cout << "make-assets: the app icon in " << iconsOut.string() << "\n";
    }
    return 0;
}
