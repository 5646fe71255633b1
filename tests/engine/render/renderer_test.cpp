/*
 * Draws small scenes with the headless renderer and checks the pixels that come back. A case
 * starts inside a frame that the fixture has already opened and cleared to black, issues its
 * draws, and then calls Frame(), which ends the frame and reads it; drawing again after that needs
 * a new BeginFrame. Test pictures are typed as rows of letters and become textures, then sprites.
 * Draw rects and At() count y upwards from the bottom, while picture rows and the raw buffer run
 * from the top, so a picture's last row appears lowest on screen.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/render/decoded_image.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

using fixtures::HeadlessTest;
using fixtures::IsColor;
using fixtures::kBlack;
using fixtures::kBlue;
using fixtures::kGreen;
using fixtures::kRed;
using fixtures::kWhite;
using math::Color;
using math::Rect;

// Pixels given row by row from the top, as files store them; one letter per pixel ('.' is
// transparent).
DecodedImage Pixels(const std::vector<std::string>& rows) {
    DecodedImage image;
    image.height = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row and the others must be just
    // as long; otherwise rgba would not hold width × height × 4 bytes.
    image.width = static_cast<int>(rows.front().size());
    for (const std::string& row : rows) {
        for (char c : row) {
            // A letter other than r, g, b or '.' comes out white, so 'w' is a habit of the tests
            // and a mistyped letter passes unnoticed.
            const Rgba8 p = c == 'r'   ? kRed
                            : c == 'g' ? kGreen
                            : c == 'b' ? kBlue
                            : c == '.' ? Rgba8{0, 0, 0, 0}
                                       : kWhite;
            image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return image;
}

// Nearest filtering keeps the colours of a stretched picture exact. A 2 × 2 picture drawn at 20 ×
// 20 gives four flat 10 × 10 blocks, which the tests sample; smoothing would mix neighbouring
// colours across the blocks.
TexturePtr Picture(const std::vector<std::string>& rows) {
    TexturePtr texture = Texture::FromDecoded(Pixels(rows));
    texture->SetFilter(TextureFilter::Nearest);
    return texture;
}

using RendererTest = HeadlessTest;

TEST_F(RendererTest, SolidQuadColoursItsInsideOnly) {
    // The rect spans 20 to 50 on both axes with its far edge left out, so pixels 20 and 49 are red
    // while 19 and 50 stay black.
    renderer->DrawQuad(nullptr, Rect(20, 20, 30, 30), Color(1, 0, 0));
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(35, 35), kRed));
    EXPECT_TRUE(IsColor(frame.At(20, 20), kRed));
    EXPECT_TRUE(IsColor(frame.At(49, 49), kRed));
    EXPECT_TRUE(IsColor(frame.At(50, 35), kBlack));
    EXPECT_TRUE(IsColor(frame.At(35, 19), kBlack));
    // Counting over the whole frame also catches stray pixels that the single samples would miss:
    // exactly 900 may be red.
    EXPECT_EQ(frame.Count(0, 0, kWidth, kHeight, [](Rgba8 p) { return IsColor(p, kRed); }),
              30 * 30);
}

TEST_F(RendererTest, YUpPutsALowRectInTheLastRowsOfTheBuffer) {
    renderer->DrawQuad(nullptr, Rect(0, 0, kWidth, 10), Color(0, 1, 0));
    const PixelBuffer frame = Frame();
    // Read the raw buffer (top row first) so this does not lean on At()'s own flip.
    auto rawRow = [&](int row) {
        // Byte offset of column 5 in the given row, at four bytes per pixel: row 79 starts at
        // 31600, and 5 × 4 more gives 31620.
        const size_t index = static_cast<size_t>(row) * kWidth * 4 + 5 * 4;
        return Rgba8{frame.Data()[index], frame.Data()[index + 1], frame.Data()[index + 2], 255};
    };
    // The rect covers y from 0 to 10, which is buffer rows 79 down to 70; row 69 is the first one
    // above it and must still be black.
    EXPECT_TRUE(IsColor(rawRow(kHeight - 1), kGreen));
    EXPECT_TRUE(IsColor(rawRow(kHeight - 10), kGreen));
    EXPECT_TRUE(IsColor(rawRow(kHeight - 11), kBlack));
    EXPECT_TRUE(IsColor(rawRow(0), kBlack));
}

// The left half checks the tint (white times blue is blue), the right half checks blending: white
// at half alpha over black gives about 128 in each channel, with a tolerance of 3 for rounding.
TEST_F(RendererTest, TintMultipliesPictureAndAlphaBlends) {
    const SpritePtr white = Sprite::FromTexture(Picture({"ww", "ww"}));
    renderer->DrawQuad(white.get(), Rect(0, 0, 50, 80), Color(0, 0, 1, 1));
    renderer->DrawQuad(nullptr, Rect(50, 0, 50, 80), Color(1, 1, 1, 0.5f));
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(25, 40), kBlue));
    EXPECT_TRUE(IsColor(frame.At(75, 40), {128, 128, 128, 255}, 3));
}

// Opaque pictures are copied without blending and pictures of one colour are filled; what
// shows must be what blending would have shown.
TEST_F(RendererTest, OpaqueShortcutsShowWhatBlendingWould) {
    // White at half alpha over red: red stays at 255, while green and blue rise from 0 to about
    // 128.
    const Rgba8 pink{255, 128, 128, 255};
    // The '.' ends the last row, so it is the bottom-right quarter. In the 20 × 20 rect at the
    // origin that is x 10 to 20 and y 0 to 10, which is why (15, 5) must show the red below and
    // (5, 15) must be white.
    const SpritePtr holed = Sprite::FromTexture(Picture({"ww", "w."}));
    const SpritePtr white = Sprite::FromTexture(Picture({"ww", "ww"}));
    const SpritePtr mixed = Sprite::FromTexture(Picture({"wb", "bw"}));
    // A red background tells the outcomes apart: a faded white that was copied instead of blended
    // would be plain white, not pink.
    renderer->DrawQuad(nullptr, Rect(0, 0, kWidth, kHeight), Color(1, 0, 0));
    // One transparent pixel: that quarter still shows what is under it.
    renderer->DrawQuad(holed.get(), Rect(0, 0, 20, 20), Color::White());
    // Opaque, but faded by the tint.
    renderer->DrawQuad(white.get(), Rect(20, 0, 20, 20), Color(1, 1, 1, 0.5f));
    // Opaque and of one colour, tinted: a fill of the tinted colour.
    renderer->DrawQuad(white.get(), Rect(40, 0, 20, 20), Color(0, 1, 0));
    // Opaque, of two colours: copied as it is.
    renderer->DrawQuad(mixed.get(), Rect(60, 0, 20, 20), Color::White());
    // The same opaque picture drawn turned (through triangles) after a plain copy of it must
    // still blend by its tint.
    renderer->DrawQuad(white.get(), Quad::FromRect(Rect(80, 0, 20, 20), 90, {90, 10}),
                       Color(1, 1, 1, 0.5f));
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(5, 15), kWhite));
    EXPECT_TRUE(IsColor(frame.At(15, 5), kRed));
    EXPECT_TRUE(IsColor(frame.At(30, 10), pink, 3));
    // No tolerance here: white times the green tint has an exact result, and a fill must reach it.
    EXPECT_TRUE(IsColor(frame.At(50, 10), kGreen, 0));
    // The first row of the mixed picture, "wb", is its upper half, so at y 15 the left block is
    // white and the right one blue.
    EXPECT_TRUE(IsColor(frame.At(65, 15), kWhite));
    EXPECT_TRUE(IsColor(frame.At(75, 15), kBlue));
    // A square turned a quarter turn about its own centre, {90, 10}, covers the same pixels again,
    // so this sample must match the unturned faded square at (30, 10).
    EXPECT_TRUE(IsColor(frame.At(90, 10), pink, 3));
}

// The sprite is drawn once while its texture is fully opaque and again after one pixel has become
// transparent. If the renderer went on treating the texture as opaque, the hole would not show
// what lies under it.
TEST_F(RendererTest, ReplacedPixelsAreLookedAtAfresh) {
    const TexturePtr texture = Picture({"ww", "ww"});
    const SpritePtr sprite = Sprite::FromTexture(texture);
    renderer->DrawQuad(sprite.get(), Rect(0, 0, 20, 20), Color::White());
    // Frame() closes the frame here, so the second half of the test has to begin a new one before
    // it draws.
    ASSERT_TRUE(IsColor(Frame().At(15, 5), kWhite));

    const DecodedImage holed = Pixels({"ww", "w."});
    // SDL_PIXELFORMAT_RGBA32 stands for the byte order red, green, blue, alpha in memory whatever
    // the machine's byte order, the same order as in DecodedImage::rgba, so rows can be copied
    // without converting them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, holed.width, holed.height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // Copied row by row because a surface's pitch may be larger than the 8 bytes that two pixels
    // take; one copy of the whole block would then shift the second row.
    for (int row = 0; row < holed.height; ++row) {
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + row * surface->pitch,
                    holed.rgba.data() + row * holed.width * 4, holed.width * 4);
    }
    texture->Replace(surface);
    renderer->BeginFrame(Color::Black());
    // Blue under the sprite differs from the black clear colour, from white and from the old
    // picture, so blue at (15, 5) can only come through the new hole.
    renderer->DrawQuad(nullptr, Rect(0, 0, kWidth, kHeight), Color(0, 0, 1));
    renderer->DrawQuad(sprite.get(), Rect(0, 0, 20, 20), Color::White());
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(15, 5), kBlue));
    EXPECT_TRUE(IsColor(frame.At(5, 15), kWhite));
}

// Guards the flip between picture rows, stored from the top, and sprite regions, counted from the
// bottom. With the flip missing, the two halves would swap their colours.
TEST_F(RendererTest, SpriteRegionCountsRowsFromTheBottom) {
    // Top half red, bottom half blue: the region (0, 0, 2, 1) is the bottom row.
    const TexturePtr texture = Picture({"rr", "bb"});
    const SpritePtr bottom = Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f});
    // A region starting at y 1 is the row above the bottom one, here the first row of the picture,
    // so this half must be red.
    const SpritePtr top = Sprite::Create(texture, Rect(0, 1, 2, 1), {0.5f, 0.5f});
    renderer->DrawQuad(bottom.get(), Rect(0, 0, 50, 80), Color::White());
    renderer->DrawQuad(top.get(), Rect(50, 0, 50, 80), Color::White());
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(25, 40), kBlue));
    EXPECT_TRUE(IsColor(frame.At(75, 40), kRed));
}

TEST_F(RendererTest, RotatedQuadTurnsAboutItsPivot) {
    // A wide bar turned a quarter turn about its centre becomes a tall bar.
    const Rect bar(20, 35, 60, 10);
    // The bar spans x 20 to 80 and y 35 to 45, with its centre at (50, 40). After the turn it
    // spans x 45 to 55 and y 10 to 70, so the samples at y 15 and 64 lie near its new ends, and
    // (25, 40) and (75, 40), inside the bar before the turn, must be black.
    renderer->DrawQuad(nullptr, Quad::FromRect(bar, 90, bar.Center()), Color(1, 0, 0));
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(50, 40), kRed));
    EXPECT_TRUE(IsColor(frame.At(50, 15), kRed));
    EXPECT_TRUE(IsColor(frame.At(50, 64), kRed));
    EXPECT_TRUE(IsColor(frame.At(25, 40), kBlack));
    EXPECT_TRUE(IsColor(frame.At(75, 40), kBlack));
}

// Corners red, edges green, centre blue, each border 2 pixels of a 6 × 6 picture.
SpritePtr NineSlicePicture() {
    // Each part of the picture has a colour of its own, so a sampled pixel tells which of corner,
    // edge or centre was drawn there.
    const TexturePtr texture =
        Picture({"rrggrr", "rrggrr", "ggbbgg", "ggbbgg", "rrggrr", "rrggrr"});
    return Sprite::Create(texture, Rect(0, 0, 6, 6), {0.5f, 0.5f}, {2, 2, 2, 2});
}

TEST_F(RendererTest, NineSliceCornersKeepTheirSizeAsTheRectGrows) {
    const SpritePtr panel = NineSlicePicture();
    for (const Rect& rect : {Rect(0, 0, 20, 20), Rect(0, 0, 90, 70)}) {
        SCOPED_TRACE(rect.width);
        // On the first pass this starts over the frame that SetUp opened; on the second it follows
        // the Frame() call that closed the last one. Both passes need a black start, or red left
        // from the smaller panel would spoil the count for the larger one.
        renderer->BeginFrame(Color::Black());
        renderer->DrawNineSlice(*panel, Quad::FromRect(rect), Color::White(), 4);
        const PixelBuffer frame = Frame();
        auto isRed = [](Rgba8 p) { return IsColor(p, kRed); };
        // Each corner is border × scale = 8 pixels square, whatever the rect's size.
        EXPECT_EQ(frame.Count(0, 0, 8, 8, isRed), 64);
        // The corner diagonally opposite the origin: for the 90 × 70 rect it covers x 82 to 90 and
        // y 62 to 70.
        EXPECT_EQ(frame.Count(int(rect.width) - 8, int(rect.height) - 8, 8, 8, isRed), 64);
        // The first pixel past the corner along the bottom edge, and in the next line the first
        // one past it up the left edge; both would be red if a corner came out too large.
        EXPECT_TRUE(IsColor(frame.At(8, 3), kGreen));
        EXPECT_TRUE(IsColor(frame.At(3, 8), kGreen));
        EXPECT_TRUE(IsColor(frame.At(int(rect.width) / 2, int(rect.height) / 2), kBlue));
        // Four corners of 64 pixels make 256. As the whole frame is counted, red is also ruled out
        // in the edges, in the centre and outside the panel.
        EXPECT_EQ(frame.Count(0, 0, kWidth, kHeight, isRed), 4 * 64);
    }
}

TEST_F(RendererTest, ANineSliceAtFractionalEdgesLeavesNoSeam) {
    // A panel where the interface's scale puts every edge between pixels (borders of 2 × 2.35,
    // the panel at 10.3, 5.6): the nine pictures must meet without a dark pixel between them.
    const Rect rect(10.3f, 5.6f, 61.7f, 43.9f);
    renderer->DrawNineSlice(*NineSlicePicture(), Quad::FromRect(rect), Color::White(), 2.35f);
    const PixelBuffer frame = Frame();
    // The panel spans 10.3 to 72.0 across and 5.6 to 49.5 up, so the counted area, columns 11 to
    // 70 and rows 7 to 48, lies inside its outer edges. The picture has no black of its own, so a
    // black pixel there is the cleared frame showing through a gap.
    auto isBlack = [](Rgba8 p) { return IsColor(p, kBlack); };
    // Every pixel whose centre is well inside the panel is drawn.
    EXPECT_EQ(frame.Count(11, 7, 60, 42, isBlack), 0);
}

TEST_F(RendererTest, ATintedNineSliceTintsItsCentreOfOneColour) {
    // The blue centre is filled rather than stretched: the tint must still apply to it.
    renderer->DrawNineSlice(*NineSlicePicture(), Quad::FromRect(Rect(0, 0, 60, 60)),
                            Color(1, 1, 0.5f), 4);
    const PixelBuffer frame = Frame();
    // Half of blue's 255 is 127.5, which must come out as exactly 128.
    EXPECT_TRUE(IsColor(frame.At(30, 30), {0, 0, 128, 255}, 0));
    // Red and green hold no blue, so halving the blue channel must leave them unchanged. With
    // borders of 2 × 4 = 8 pixels, (2, 2) is in a corner and (30, 2) on the bottom edge.
    EXPECT_TRUE(IsColor(frame.At(2, 2), kRed, 0));
    EXPECT_TRUE(IsColor(frame.At(30, 2), kGreen, 0));
}

TEST_F(RendererTest, NineSliceSmallerThanItsBordersShrinksThem) {
    renderer->DrawNineSlice(*NineSlicePicture(), Quad::FromRect(Rect(0, 0, 8, 8)), Color::White(),
                            8);
    const PixelBuffer frame = Frame();
    // Borders of 16 + 16 in an 8-pixel box become 4 + 4: all corners, no middle.
    EXPECT_EQ(frame.Count(0, 0, 8, 8, [](Rgba8 p) { return IsColor(p, kRed); }), 64);
    // The first pixel diagonally beyond the box: borders kept at their full 16 pixels would spill
    // over it.
    EXPECT_TRUE(IsColor(frame.At(8, 8), kBlack));
}

// One fill to draw and the quadrants it should cover. The order of the flags in filled must match
// the order of the sample points in FillTest, as both are read with the same index.
struct FillCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique within the
    // suite and made of letters and digits.
    const char* name;
    FillMethod method;
    float amount;
    FillOrigin origin;
    // Which of the quadrants (bottom-left, top-left, top-right, bottom-right) end up filled.
    std::array<bool, 4> filled;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
    // failure would show the bytes of the struct.
    friend void PrintTo(const FillCase& fill, std::ostream* out) { *out << fill.name; }
};

// HeadlessTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FillTest : public HeadlessTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FillsTheExpectedQuadrants) {
    const FillCase& fill = GetParam();
    // An 80 × 80 square centred at (50, 40), so the quadrants meet at that point, and 10 empty
    // columns remain on each side to show a fill that runs too far.
    const Rect box(10, 0, 80, 80);
    renderer->DrawFilled(nullptr, Quad::FromRect(box), Color::White(), fill.method, fill.amount,
                         fill.origin);
    const PixelBuffer frame = Frame();
    // Sample each quadrant well inside it, away from the sweep's edges.
    const std::array<std::pair<int, int>, 4> samples{{{30, 15}, {30, 65}, {70, 65}, {70, 15}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsColor(frame.At(samples[i].first, samples[i].second), kWhite), fill.filled[i]);
        // A second point 12 pixels left and 12 up stays in the same quadrant, for example (30, 15)
        // moves to (18, 27). It shows that the fill covers more of the quadrant than the spot
        // around the first sample.
        EXPECT_EQ(IsColor(frame.At(samples[i].first - 12, samples[i].second + 12), kWhite),
                  fill.filled[i]);
    }
    EXPECT_TRUE(IsColor(frame.At(5, 40), kBlack));  // never outside the box
}

// The flags read bottom-left, top-left, top-right, bottom-right. A radial fill starts at the top
// by default and runs clockwise: 0.25 fills the top-right, 0.5 adds the bottom-right and 0.75 the
// bottom-left. Starting from the bottom, the first quarter is the bottom-left. Radial amounts are
// multiples of a quarter, so the sweep ends on a border between quadrants, away from the samples;
// another amount would cut through a quadrant and one flag could not describe it.
INSTANTIATE_TEST_SUITE_P(Renderer, FillTest,
                         ::testing::Values(FillCase{"RadialQuarterIsTopRight",
                                                    FillMethod::Radial360,
                                                    0.25f,
                                                    FillOrigin::Default,
                                                    {false, false, true, false}},
                                           FillCase{"RadialHalfIsRightHalf",
                                                    FillMethod::Radial360,
                                                    0.5f,
                                                    FillOrigin::Default,
                                                    {false, false, true, true}},
                                           FillCase{"RadialThreeQuartersLeavesTopLeft",
                                                    FillMethod::Radial360,
                                                    0.75f,
                                                    FillOrigin::Default,
                                                    {true, false, true, true}},
                                           FillCase{"RadialNothing",
                                                    FillMethod::Radial360,
                                                    0,
                                                    FillOrigin::Default,
                                                    {false, false, false, false}},
                                           FillCase{"RadialFromBottomQuarterIsBottomLeft",
                                                    FillMethod::Radial360,
                                                    0.25f,
                                                    FillOrigin::Bottom,
                                                    {true, false, false, false}},
                                           FillCase{"HorizontalHalfIsLeftHalf",
                                                    FillMethod::Horizontal,
                                                    0.5f,
                                                    FillOrigin::Default,
                                                    {true, true, false, false}},
                                           FillCase{"HorizontalFromRight",
                                                    FillMethod::Horizontal,
                                                    0.5f,
                                                    FillOrigin::Right,
                                                    {false, false, true, true}},
                                           FillCase{"VerticalHalfIsBottomHalf",
                                                    FillMethod::Vertical,
                                                    0.5f,
                                                    FillOrigin::Default,
                                                    {true, false, false, true}},
                                           FillCase{"FullIsEverything",
                                                    FillMethod::Radial360,
                                                    1,
                                                    FillOrigin::Default,
                                                    {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quadrant cases above draw without a sprite; this one checks that the radial path also takes
// its colour from a picture. The square's centre is (40, 40), so a quarter from the top covers
// (60, 60) and leaves (20, 60) black.
TEST_F(RendererTest, RadialFillOfASpriteSamplesThePicture) {
    const SpritePtr blue = Sprite::FromTexture(Picture({"bb", "bb"}));
    renderer->DrawFilled(blue.get(), Quad::FromRect(Rect(0, 0, 80, 80)), Color::White(),
                         FillMethod::Radial360, 0.25f);
    const PixelBuffer frame = Frame();
    EXPECT_TRUE(IsColor(frame.At(60, 60), kBlue));
    EXPECT_TRUE(IsColor(frame.At(20, 60), kBlack));
}

TEST_F(RendererTest, ClipsIntersectAndPopBack) {
    renderer->PushClip(Rect(10, 10, 50, 50));
    renderer->PushClip(Rect(30, 30, 60, 60));  // intersection: 30..60 on both axes
    // The innermost clip is reported already intersected, as position and size: from 30 to 60 is a
    // start of 30 and a size of 30.
    EXPECT_EQ(renderer->CurrentClip(), Rect(30, 30, 30, 30));
    renderer->DrawQuad(nullptr, Rect(0, 0, kWidth, kHeight), Color(1, 0, 0));
    renderer->PopClip();
    renderer->DrawQuad(nullptr, Rect(0, 0, 20, 20), Color(0, 1, 0));  // only 10..20 shows
    renderer->PopClip();
    renderer->DrawQuad(nullptr, Rect(90, 0, 10, 10), Color(0, 0, 1));  // no clip any more
    const PixelBuffer frame = Frame();
    auto count = [&](Rgba8 color) {
        return frame.Count(0, 0, kWidth, kHeight, [&](Rgba8 p) { return IsColor(p, color); });
    };
    // The visible parts do not overlap: red covers 30 to 60 on both axes, green 10 to 20, and blue
    // the bottom-right 10 × 10 pixels. No colour paints over another, so the counts are exact.
    EXPECT_EQ(count(kRed), 30 * 30);
    EXPECT_TRUE(IsColor(frame.At(45, 45), kRed));
    EXPECT_EQ(count(kGreen), 10 * 10);
    EXPECT_TRUE(IsColor(frame.At(15, 15), kGreen));
    EXPECT_EQ(count(kBlue), 10 * 10);
}

// Covers two ways for a draw to have no effect: a quad wholly outside the clip, and a quad over
// the whole frame while the clip itself is empty. An empty intersection must hide everything and
// not be taken for having no clip.
TEST_F(RendererTest, DrawsOutsideTheClipAreCulledBeforeSdl) {
    renderer->PushClip(Rect(0, 0, 10, 10));
    renderer->DrawQuad(nullptr, Rect(50, 50, 10, 10), Color(1, 0, 0));
    renderer->PushClip(Rect(50, 50, 10, 10));  // empty intersection
    renderer->DrawQuad(nullptr, Rect(0, 0, kWidth, kHeight), Color(1, 0, 0));
    renderer->PopClip();
    renderer->PopClip();
    // Both quads have to be counted as culled and neither as a draw call. The pixels alone could
    // not show this, since a clip applied by SDL would leave the same black frame.
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    EXPECT_EQ(renderer->Stats().culled, 2);
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.Count(0, 0, kWidth, kHeight, [](Rgba8 p) { return IsColor(p, kRed); }), 0);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheFrame) {
    // Only the bottom-left quarter is blue, so a file saved upside down or mirrored would differ
    // from the frame.
    renderer->DrawQuad(nullptr, Rect(0, 0, 50, 40), Color(0, 0, 1));
    const PixelBuffer frame = Frame();
    const fixtures::TestFolder folder("screenshot");
    const auto path = folder / "frame.png";
    std::string error;
    // Saved after Frame() has ended the frame, so the file and the buffer it is compared with hold
    // the same finished picture.
    ASSERT_TRUE(renderer->SaveScreenshot(path, &error)) << error;
    const DecodedImage saved = DecodeImageFile(path);
    ASSERT_EQ(saved.width, kWidth);
    ASSERT_EQ(saved.height, kHeight);
    // PNG is lossless, so the bytes must match exactly, row order and alpha included.
    EXPECT_EQ(saved.rgba, frame.Data());
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePlaceFailsWithAReason) {
    std::string error;
    // On Linux /proc is provided by the kernel and does not let even root create folders in it, so
    // the save fails whichever user runs the tests.
    EXPECT_FALSE(renderer->SaveScreenshot("/proc/no-such-place/frame.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RendererTest, KeepsTheScreenSizeAndSurvivesAResize) {
    EXPECT_EQ(Screen::Instance().Size(), math::Vector2(kWidth, kHeight));
    const TexturePtr texture = Picture({"g"});
    const SpritePtr green = Sprite::FromTexture(texture);
    // Drawn once before the resize so that a texture for the old SDL renderer exists; without this
    // draw the later one would only test a first upload.
    renderer->DrawQuad(green.get(), Rect(0, 0, 10, 10), Color::White());
    renderer->EndFrame();
    renderer->Resize(40, 30);
    EXPECT_EQ(Screen::Instance().Size(), math::Vector2(40, 30));
    // The texture made for the old SDL renderer is rebuilt for the new one.
    renderer->BeginFrame(Color::Black());
    renderer->DrawQuad(green.get(), Rect(0, 0, 40, 30), Color::White());
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.Width(), 40);
    // The picture fills the new 40 × 30 frame, and (39, 29) is its top-right pixel, so this fails
    // if drawing or reading still goes by the old size.
    EXPECT_TRUE(IsColor(frame.At(39, 29), kGreen));
}

}  // namespace
}  // namespace engine::render
