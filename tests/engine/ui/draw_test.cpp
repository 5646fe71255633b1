/*
 * Renders real frames into an offscreen target and compares single pixels, covering sliced and
 * filled images, fading, clipping, canvas order and rotation. A test builds a canvas with images,
 * runs one frame, reads the pixels back and probes points on both sides of an expected edge. The
 * canvases have no scaler, so units are pixels, with y growing upwards from the bottom. After a
 * property changes, another frame has to be drawn, because a pixel buffer keeps what it was read
 * with.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/decoded_image.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using render::Rgba8;

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Compares red, green and blue, each within the tolerance, and leaves alpha out. The tolerance
// absorbs rounding in the drawing.
bool IsNear(Rgba8 pixel, Rgba8 wanted, int tolerance = 3) {
    auto near = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    return near(pixel.r, wanted.r) && near(pixel.g, wanted.g) && near(pixel.b, wanted.b);
}

// Frames are drawn by the UI's render step onto a headless 540 × 960 target cleared to black.
class DrawTest : public UiTest {
protected:
    // The renderer can come back null, so each test asserts it before reading pixels.
    DrawTest() {
        renderer = render::HeadlessRenderer::Create(540, 960);
        UISystem::SetClearColor(math::Color::Black());
    }

    // Runs the frame first, since the pixels read back are those of the last frame drawn.
    render::PixelBuffer Frame() {
        harness.RunFrame();
        return renderer->ReadPixels();
    }

    // Without a sprite the image is a plain rectangle of the given color.
    static Image& MakeImage(scene::SceneObject& parent, const math::Rect& rect, math::Color color,
                            render::SpritePtr sprite = nullptr) {
        Image& image = MakeElement("Image", parent, rect).AddComponent<Image>();
        image.SetColor(color);
        image.SetSprite(std::move(sprite));
        return image;
    }

    // 9 × 9 pixels: red 3-pixel corners, green edges, a blue middle; borders of 3.
    static render::SpritePtr NineSliceSprite() {
        render::DecodedImage image;
        image.width = 9;
        image.height = 9;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                // Columns 0 to 2 and 6 to 8 are edges, and 3 to 5 the middle; rows follow the same
                // split. The pattern is symmetric, so it looks the same whichever row comes first.
                const bool isEdgeX = x < 3 || x >= 6;
                const bool isEdgeY = y < 3 || y >= 6;
                const Rgba8 color =
                    isEdgeX && isEdgeY ? kRed : (isEdgeX || isEdgeY ? kGreen : kBlue);
                image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, 255});
            }
        }
        render::TexturePtr texture = render::Texture::FromDecoded(image);
        // Nearest filtering keeps the colors pure when the middle is stretched; smoothing would
        // mix red into green near the borders.
        texture->SetFilter(render::TextureFilter::Nearest);
        return render::Sprite::FromTexture(texture, {3, 3, 3, 3});
    }

    std::unique_ptr<render::HeadlessRenderer> renderer;
};

TEST_F(DrawTest, NineSliceKeepsItsCornersWhileTheMiddleStretches) {
    ASSERT_NE(renderer, nullptr);
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Image& panel = MakeImage(canvas, {100, 100, 200, 100}, math::Color::White(), NineSliceSprite());
    panel.SetType(ImageType::Sliced);
    render::PixelBuffer frame = Frame();
    // The panel spans 100 to 300 across and 100 to 200 up, with corners 3 pixels wide. So 101 is
    // inside the lower left corner, 298 and 198 inside the upper right one, and 104 already past
    // the first.
    EXPECT_TRUE(IsNear(frame.At(101, 101), kRed));
    EXPECT_TRUE(IsNear(frame.At(298, 198), kRed));
    EXPECT_TRUE(IsNear(frame.At(104, 101), kGreen));  // bottom edge, just past the corner
    EXPECT_TRUE(IsNear(frame.At(200, 198), kGreen));
    EXPECT_TRUE(IsNear(frame.At(200, 150), kBlue));
    EXPECT_TRUE(IsNear(frame.At(99, 150), kBlack));

    // A multiplier of 0.5 draws the borders twice as large.
    panel.SetPixelsPerUnitMultiplier(0.5f);
    frame = Frame();
    // The corners are now 3 / 0.5 = 6 pixels and reach up to 106, so a point that was in the
    // middle turns red and 107 is the first probe beyond them.
    EXPECT_TRUE(IsNear(frame.At(104, 104), kRed));
    EXPECT_TRUE(IsNear(frame.At(107, 101), kGreen));
}

TEST_F(DrawTest, FilledImagesShowTheirAmount) {
    ASSERT_NE(renderer, nullptr);
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Image& bar = MakeImage(canvas, {0, 0, 200, 40}, math::Color::White());
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(render::FillMethod::Horizontal);
    // A quarter of 200 is 50, so the bar is lit at x = 40 and dark at x = 60.
    bar.SetFillAmount(0.25f);
    // A quarter of a ring from the top, clockwise: the upper right quadrant.
    Image& ring = MakeImage(canvas, {200, 400, 200, 200}, math::Color::White());
    ring.SetType(ImageType::Filled);
    ring.SetFillAmount(0.25f);
    render::PixelBuffer frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(40, 20), kWhite));
    EXPECT_TRUE(IsNear(frame.At(60, 20), kBlack));
    // The ring's middle is (300, 500), and the three probes lie 40 pixels from it on both axes:
    // upper right, upper left and lower right.
    EXPECT_TRUE(IsNear(frame.At(340, 540), kWhite));
    EXPECT_TRUE(IsNear(frame.At(260, 540), kBlack));
    EXPECT_TRUE(IsNear(frame.At(340, 460), kBlack));

    // Clockwise from the top, three quarters cover the upper right, lower right and lower left.
    ring.SetFillAmount(0.75f);
    frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(260, 460), kWhite));  // lower left: reached
    EXPECT_TRUE(IsNear(frame.At(260, 540), kBlack));  // upper left: the last quarter
}

TEST_F(DrawTest, GroupsFadeMasksClipAndHigherCanvasesDrawOnTop) {
    ASSERT_NE(renderer, nullptr);
    scene::SceneObject& low = MakeCanvas("Low", 0);
    scene::SceneObject& high = MakeCanvas("High", 1);
    // The image on the higher canvas is created first, so it can end up on top only through the
    // sorting order.
    MakeImage(high, {0, 0, 100, 100}, {0, 1, 0, 1});
    MakeImage(low, {0, 0, 200, 100}, {1, 0, 0, 1});
    scene::SceneObject& faded = MakeElement("Faded", low, {0, 200, 100, 100});
    // White at half alpha over black gives about 128 in each channel.
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    MakeImage(faded, {0, 0, 100, 100}, {1, 1, 1, 1});
    scene::SceneObject& viewport = MakeElement("Viewport", low, {300, 300, 100, 100});
    viewport.AddComponent<RectMask>();
    // The child covers 250 to 450 on both axes while the mask lets through only 300 to 400. The
    // points (280, 350) and (350, 420) are inside the child but outside the mask, so they stay
    // black.
    MakeImage(viewport, {-50, -50, 200, 200}, {0, 0, 1, 1});

    render::PixelBuffer frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(50, 50), kGreen));
    EXPECT_TRUE(IsNear(frame.At(150, 50), kRed));
    EXPECT_TRUE(IsNear(frame.At(50, 250), {128, 128, 128, 255}, 4));
    EXPECT_TRUE(IsNear(frame.At(350, 350), kBlue));
    EXPECT_TRUE(IsNear(frame.At(280, 350), kBlack));
    EXPECT_TRUE(IsNear(frame.At(350, 420), kBlack));

    // Order 2 now beats the other canvas's 1, so red covers green where they overlap.
    low.GetComponent<Canvas>()->SetSortingOrder(2);
    frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(50, 50), kRed));
}

TEST_F(DrawTest, ImagesTurnAboutTheirPivot) {
    ASSERT_NE(renderer, nullptr);
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    // A 200 × 20 bar centred at (270, 480), turned a quarter: now 20 wide and 200 tall.
    Image& bar = MakeImage(canvas, {170, 470, 200, 20}, math::Color::White());
    bar.Transform().SetPivot({0.5f, 0.5f});
    // The anchored position places the pivot, which is now the bar's middle, so it has to be set
    // to the centre point.
    bar.Transform().SetAnchoredPosition({270, 480});
    bar.Transform().SetLocalRotation(90);
    render::PixelBuffer frame = Frame();
    // Upright, the bar covers 260 to 280 across and 380 to 580 up. The first probe is lit only if
    // the bar turned, and the second only if it did not.
    EXPECT_TRUE(IsNear(frame.At(270, 560), kWhite));
    EXPECT_TRUE(IsNear(frame.At(350, 480), kBlack));
}

}  // namespace
}  // namespace engine::ui::testing
