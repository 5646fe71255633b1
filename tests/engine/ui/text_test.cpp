/*
 * Checks text labels: wrapping and measuring, sizes under a scaled canvas, finding links,
 * automatic font size and reuse of the drawn texture. MakeLabel puts a Text on a canvas, and the
 * tests compare its Layout, made of lines and glyph runs, with what PreferredSize and
 * CurrentFontSize report. Layout boxes are in screen pixels while label rectangles and preferred
 * sizes are in interface units; the two agree only on a canvas without a scaler. Just the caching
 * test needs a renderer, since it counts how often the text is drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/ui/text.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Vector2;

class TextTest : public UiTest {
protected:
    Text& MakeLabel(scene::SceneObject& canvas, const math::Rect& rect, const std::string& value,
                    float fontSize = 32) {
        Text& text = MakeElement("Label", canvas, rect).AddComponent<Text>();
        text.SetFontSize(fontSize);
        text.SetText(value);
        return text;
    }

    // Joins the lines with single spaces. The result equals the source text only if each break
    // replaced one space, so a split word such as "Down load" or a lost word shows up as a
    // difference.
    static std::string JoinLines(const render::TextLayout& layout) {
        std::string joined;
        for (const std::string& line : layout.LineTexts()) {
            joined += (joined.empty() ? "" : " ") + line;
        }
        return joined;
    }
};

// The name is used only to tell which language failed.
struct Language {
    const char* name;
    const char* text;
};

// Lines break between words only, stay within the width, and the preferred height is that of
// the stacked lines, in every interface language.
TEST_F(TextTest, WrapsAndMeasuresInEveryLanguage) {
    const std::vector<Language> languages = {
        {"English", "Download the world and open it in the game to play with your friends."},
        {"Russian", "Скачайте мир и откройте его в игре, чтобы играть вместе с друзьями."},
        {"Portuguese", "Baixe o mundo e abra-o no jogo para jogar com seus amigos à noite."},
        {"Spanish", "Descarga el mundo y ábrelo en el juego para jugar con tus amigos."},
    };
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    for (const Language& language : languages) {
        Text& label = MakeLabel(canvas, {0, 0, 300, 400}, language.text);
        const render::TextLayout& layout = label.Layout();
        // Guards the checks below: a text that fitted on one line would pass them without any
        // wrapping.
        EXPECT_GE(layout.LineCount(), 3u) << language.name;
        // The line breaker measures word by word and the drawn line is shaped whole, which
        // may come out a pixel or two wider (kerning across words).
        for (const render::TextLine& line : layout.Lines()) {
            EXPECT_LE(line.rect.width, 303) << language.name;
        }
        EXPECT_EQ(JoinLines(layout), language.text) << language.name;

        // Two letters without a space cannot wrap, so this gives the height of a single line
        // whatever the width limit means.
        const float oneLine = label.PreferredSize("Aж", 0).y;
        const Vector2 preferred = label.PreferredSize(language.text, 300);
        EXPECT_LE(preferred.x, 300) << language.name;
        // Half a line of tolerance absorbs rounding and line spacing but still catches a wrong
        // line count: for three lines the height must lie between 2.5 and 3.5 line heights.
        EXPECT_NEAR(preferred.y, oneLine * static_cast<float>(layout.LineCount()), oneLine * 0.5f)
            << language.name;
        // The label is 300 wide, so its own preferred height must match the one measured for that
        // width.
        EXPECT_FLOAT_EQ(label.PreferredHeight(), preferred.y) << language.name;
        // At 5000 units the whole sentence fits on one line.
        EXPECT_NEAR(label.PreferredSize(language.text, 5000).y, oneLine, 1) << language.name;
        // The canvas is shared by the whole loop, so each label is removed before the next
        // language adds its own.
        label.Object().Destroy();
    }
}

TEST_F(TextTest, SizesAreInInterfaceUnitsAtEveryScale) {
    const std::string value = "Скачайте мир и откройте его в игре";
    scene::SceneObject& plain = MakeCanvas("Plain");
    const Vector2 atOne = MakeLabel(plain, {0, 0, 600, 400}, value, 40).PreferredSize(value, 600);
    scene::SceneObject& scaled = MakeCanvas("Scaled", 0, true);  // 540 wide: factor 0.5
    // The font of 40 units covers only 20 pixels here, yet the answer must come back in units. A
    // size left in pixels would be about half of atOne, far outside the 10% allowed for glyph
    // measures that differ between the two pixel sizes.
    const Vector2 atHalf = MakeLabel(scaled, {0, 0, 600, 400}, value, 40).PreferredSize(value, 600);
    EXPECT_NEAR(atHalf.x, atOne.x, atOne.x * 0.1f);
    EXPECT_NEAR(atHalf.y, atOne.y, atOne.y * 0.1f);
}

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint) {
    scene::SceneObject& canvas = MakeCanvas("Canvas", 0, true);  // half scale: pixels ≠ units
    Text& label = MakeLabel(canvas, {100, 400, 800, 300},
                            "Read our <link=\"privacy\">privacy policy</link> before you start.");
    const render::TextLayout& layout = label.Layout();
    // These point into the layout itself, so the label must not be changed while they are in use.
    // If several runs are of the same kind, the last one is kept.
    const render::GlyphRun* linkRun = nullptr;
    const render::GlyphRun* plainRun = nullptr;
    for (const render::TextLine& line : layout.Lines()) {
        for (const render::GlyphRun& run : line.runs) {
            (run.linkId.empty() ? plainRun : linkRun) = &run;
        }
    }
    ASSERT_NE(linkRun, nullptr);
    ASSERT_NE(plainRun, nullptr);
    // Box space is in pixels from the label's bottom-left corner, which is at (50, 200).
    const Vector2 origin{50, 200};
    EXPECT_EQ(label.LinkAt(origin + linkRun->rect.Center()), "privacy");
    EXPECT_EQ(label.LinkAt(origin + plainRun->rect.Center()), "");
    EXPECT_EQ(label.LinkAt({10, 10}), "");  // outside the label
}

TEST_F(TextTest, AutoSizeFitsTheFontAndLeavesTheRectangleAlone) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Text& label = MakeLabel(canvas, {0, 0, 200, 60}, "Short");
    label.SetIsAutoSize(true);
    label.SetAutoSizeRange(10, 40);
    // The short text would fit at a larger size, so the upper end of the range decides.
    EXPECT_FLOAT_EQ(label.CurrentFontSize(), 40);
    label.SetText("A much longer text that cannot possibly fit at forty units in this box");
    const float fitted = label.CurrentFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 10);
    // Content is measured in pixels, which can be compared with the 60 units of the rectangle
    // because this canvas has no scaler.
    EXPECT_LE(label.Layout().ContentSize().y, 60);
    EXPECT_EQ(label.Transform().Rect().Size(), Vector2(200, 60));
}

// The texture is drawn again only when the pixels change: not for a move, not for a fade.
TEST_F(TextTest, RenderedTextIsCachedUntilItChanges) {
    // It matches the screen of the fixture, and it goes away at the end of the test body, before
    // the fixture resets the engine.
    std::unique_ptr<render::HeadlessRenderer> renderer = render::HeadlessRenderer::Create(540, 960);
    ASSERT_NE(renderer, nullptr);
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    Text& label = MakeLabel(canvas, {0, 0, 300, 100}, "Hello");
    // Several frames without a change must still add up to one drawing.
    harness.RunFrames(3);
    EXPECT_EQ(label.RenderCount(), 1);
    // Position and colour change together, so neither may cause a new drawing.
    label.Transform().SetAnchoredPosition({40, 40});
    label.SetColor({1, 1, 1, 0.5f});
    harness.RunFrames(2);
    EXPECT_EQ(label.RenderCount(), 1);
    label.SetText("Hello, world");
    harness.RunFrame();
    EXPECT_EQ(label.RenderCount(), 2);
    label.Transform().SetSizeDelta({200, 100});  // a new width may wrap differently
    harness.RunFrame();
    EXPECT_EQ(label.RenderCount(), 3);
}

}  // namespace
}  // namespace engine::ui::testing
