/*
 * Checks that the process-wide text scale and colour swaps change what is measured and drawn, and
 * that undoing them brings back the earlier result. Text scaling is read from the labels' own
 * measurements, while swaps are judged by running a frame and reading pixels back from a headless
 * renderer. The elements keep the colours they were given, since a swap is applied on the way to
 * the screen. Because the settings outlive a test, the fixture's destructor puts them back.
 */
#include "engine/ui/appearance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/render/pixel_buffer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Color;
using render::Rgba8;

bool IsNear(Rgba8 pixel, Rgba8 wanted) {
    auto near = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= 3; };
    // Three steps of 255 leave room for rounding in blending; alpha is not compared.
    return near(pixel.r, wanted.r) && near(pixel.g, wanted.g) && near(pixel.b, wanted.b);
}

class AppearanceTest : public UiTest {
protected:
    AppearanceTest() {
        // The black clear colour makes blended values easy to work out: a half-transparent colour
        // comes out at half its brightness.
        renderer = render::HeadlessRenderer::Create(540, 960);
        UISystem::SetClearColor(Color::Black());
    }
    // The look is process-wide: the next test starts from the plain one.
    ~AppearanceTest() override {
        Appearance::SetTextScale(1);
        Appearance::SetColorSwaps({});
    }

    // The pixels are returned by value, so a frame read earlier can be replaced by the next one in
    // the same variable.
    render::PixelBuffer Frame() {
        harness.RunFrame();
        return renderer->ReadPixels();
    }

    Image& MakeImage(scene::SceneObject& parent, const math::Rect& rect, Color color) {
        Image& image = MakeElement("Image", parent, rect).AddComponent<Image>();
        image.SetColor(color);
        return image;
    }

    std::unique_ptr<render::HeadlessRenderer> renderer;
};

TEST_F(AppearanceTest, TheTextScaleGrowsLabelsThatFollowItAtOnce) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Text& label = MakeElement("Label", canvas, {0, 0, 200, 40}).AddComponent<Text>();
    label.SetFontSize(30);
    label.SetText("Download the world and open it in the game");
    Text& fixed = MakeElement("Fixed", canvas, {0, 100, 200, 40}).AddComponent<Text>();
    fixed.SetFontSize(30);
    fixed.SetText(label.GetText());
    fixed.SetIsFollowingTextScale(false);
    Text& fitted = MakeElement("Fitted", canvas, {0, 200, 500, 60}).AddComponent<Text>();
    fitted.SetText("Short");
    fitted.SetIsAutoSize(true);
    fitted.SetAutoSizeRange(10, 30);
    harness.RunFrame();
    const math::Vector2 before = label.PreferredSize(label.GetText(), 0);
    const size_t linesBefore = label.Layout().LineCount();
    EXPECT_FLOAT_EQ(fitted.CurrentFontSize(), 30);

    // No frame is run between this call and the measurements below: the labels must answer with
    // the new scale at once, not after the next layout pass.
    Appearance::SetTextScale(1.5f);
    const math::Vector2 after = label.PreferredSize(label.GetText(), 0);
    // Whole pixel font sizes: 45 against 30.
    EXPECT_NEAR(after.x / before.x, 1.5, 0.05);
    EXPECT_NEAR(after.y / before.y, 1.5, 0.05);
    EXPECT_GT(label.Layout().LineCount(), linesBefore) << "the same width holds fewer words";
    EXPECT_EQ(fixed.PreferredSize(fixed.GetText(), 0), before) << "opted out";
    // The top of an auto-size range grows too: 30 units at 150 % are drawn as 45.
    EXPECT_FLOAT_EQ(fitted.CurrentFontSize() * Appearance::TextScale(), 45);

    // The comparison is exact, so scaling up and back down must not leave a rounding remainder in
    // the labels.
    Appearance::SetTextScale(1);
    EXPECT_EQ(label.PreferredSize(label.GetText(), 0), before);
    EXPECT_EQ(label.Layout().LineCount(), linesBefore);
}

TEST_F(AppearanceTest, ColourSwapsChangeOnlyTheirColoursKeepAlphaAndUndoExactly) {
    const Color dark{0.2f, 0.2f, 0.2f, 1};
    const Color light{0.8f, 0.8f, 0.8f, 1};
    const Color tint{1.5f, 1.5f, 1.5f, 1};
    const Color lightTint{0.5f, 0.5f, 0.5f, 1};
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Image& swapped = MakeImage(canvas, {0, 0, 100, 100}, dark);
    Image& other = MakeImage(canvas, {200, 0, 100, 100}, {0, 0, 1, 1});
    Image& faded = MakeImage(canvas, {0, 200, 100, 100}, {dark.r, dark.g, dark.b, 0.5f});
    Image& tinted = MakeImage(canvas, {200, 200, 100, 100}, dark);
    tinted.SetTintMultiplier(tint);
    render::PixelBuffer frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(50, 50), {51, 51, 51, 255}));
    // The tint multiplies the colour: 0.2 x 1.5 = 0.3, and 0.3 x 255 = 76.5, about 77.
    EXPECT_TRUE(IsNear(frame.At(250, 250), {77, 77, 77, 255}));

    // Colour and tint are swapped separately and multiplied afterwards: 0.8 x 0.5 = 0.4, which is
    // 102. Looking up the product 0.3 would find no entry, and swapping the colour alone would
    // give 0.8 x 1.5, past full white.
    const std::vector<Appearance::ColorSwap> swaps = {{dark, light}, {tint, lightTint}};
    Appearance::SetColorSwaps(swaps);
    frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(50, 50), {204, 204, 204, 255}));
    EXPECT_TRUE(IsNear(frame.At(250, 50), {0, 0, 255, 255})) << "not a swapped colour";
    EXPECT_TRUE(IsNear(frame.At(50, 250), {102, 102, 102, 255})) << "half of light over black";
    EXPECT_TRUE(IsNear(frame.At(250, 250), {102, 102, 102, 255})) << "light × its tint";
    EXPECT_EQ(swapped.Color(), dark) << "the graphic keeps the colour it was given";
    EXPECT_EQ(Appearance::Mapped(other.Color()), other.Color());
    // The lookup matches on red, green and blue; the alpha of 0.5 differs from the entry's 1 and
    // is carried over.
    EXPECT_EQ(Appearance::Mapped(faded.Color()), (Color{light.r, light.g, light.b, 0.5f}));

    Appearance::SetColorSwaps({});
    frame = Frame();
    EXPECT_TRUE(IsNear(frame.At(50, 50), {51, 51, 51, 255}));
}

// A label's colour is drawn into its texture: a swap draws its text again in the new colour,
// and a colour of its markup (a link) is swapped as well.
TEST_F(AppearanceTest, LabelsAreDrawnAgainInTheSwappedColour) {
    // Despite its name this is a pale grey, 230 in each channel. It is parsed from the same hex
    // text as the link's markup, so one swap entry matches both labels.
    const Color dark = Color::FromHex("#e6e6e6");
    const Color light{0.1f, 0.1f, 0.9f, 1};
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Text& label = MakeElement("Label", canvas, {0, 0, 540, 200}).AddComponent<Text>();
    label.SetFontSize(120);
    label.SetText("WWWW");
    label.SetColor(dark);
    Text& link = MakeElement("Link", canvas, {0, 400, 540, 200}).AddComponent<Text>();
    link.SetFontSize(120);
    link.SetText("<color=#e6e6e6>WWWW</color>");
    // Grey text over black has equal red and blue even at its smoothed edges, so it can never pass
    // both limits. The swapped colour is about 26, 26, 230 and does. Each band of 200 rows covers
    // one label.
    auto countBlueIn = [](const render::PixelBuffer& frame, int y) {
        return frame.Count(0, y, 540, 200,
                           [](Rgba8 pixel) { return pixel.b > 120 && pixel.r < 60; });
    };
    const std::vector<Appearance::ColorSwap> swaps = {{dark, light}};
    render::PixelBuffer frame = Frame();
    EXPECT_EQ(countBlueIn(frame, 0), 0);
    EXPECT_EQ(countBlueIn(frame, 400), 0);
    Appearance::SetColorSwaps(swaps);
    frame = Frame();
    EXPECT_GT(countBlueIn(frame, 0), 500);
    EXPECT_GT(countBlueIn(frame, 400), 500) << "the markup's colour";
}

}  // namespace
}  // namespace engine::ui::testing
