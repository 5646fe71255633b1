/*
 * Checks the step from a string and its settings to a cached texture, and then to pixels on a
 * target. Update takes text, settings and box and returns whether it had to render again; Draw
 * places the result in a quad with a tint. The first tests need no renderer and look at render
 * counts and the texture's rectangle, while the TextDrawingTest cases draw on the headless target
 * and read the frame back.
 */
#include "engine/render/rendered_text.h"

#include <gtest/gtest.h>

#include "engine/render/font_cache.h"
#include "engine/render/text_renderer.h"
#include "headless_fixture.h"

namespace engine::render {
namespace {

using fixtures::HeadlessTest;
using fixtures::IsColor;
using math::Color;
using math::Vector2;

TextSettings White(float size = 20) {
    TextSettings settings;
    settings.fontSize = size;
    settings.color = Color::White();
    return settings;
}

TEST(RenderedTextTest, RedrawsOnlyWhenWhatItShowsChanges) {
    RenderedText text;
    const Vector2 box(200, 50);
    EXPECT_TRUE(text.Update("Загрузка…", White(), box));
    EXPECT_FALSE(text.Update("Загрузка…", White(), box));
    EXPECT_FALSE(text.Update("Загрузка…", White(), {200, 80})) << "a taller box only moves lines";
    EXPECT_EQ(text.RenderCount(), 1);

    TextSettings red = White();
    red.color = Color(1, 0, 0);
    TextSettings bigger = White(30);
    TextSettings bold = White();
    bold.fontPath = FontCache::BoldPathFor(FontCache::DefaultFontPath());
    // BoldPathFor gives an empty path when it finds no bold file, and the font row below would
    // then have no second font to switch to.
    ASSERT_FALSE(bold.fontPath.empty());
    struct Change {
        const char* what;
        std::string text;
        TextSettings settings;
        Vector2 box;
    };
    // The rows run in order on one object, so each has to differ from the row before it, not from
    // a fixed start. The first row keeps the 200 by 80 box of the last call above, so that only
    // its text is new.
    const std::vector<Change> changes{
        {"text", "Configurações", White(), {200, 80}},
        {"colour", "Configurações", red, {200, 80}},
        {"size", "Configurações", bigger, {200, 80}},
        {"width", "Configurações", bigger, {120, 80}},
        {"font", "Configurações", bold, {120, 80}},
    };
    // Starts at the single render made above; the five rows add one each, so it ends at 6.
    int expected = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_TRUE(text.Update(change.text, change.settings, change.box));
        EXPECT_EQ(text.RenderCount(), ++expected);
        EXPECT_FALSE(text.Update(change.text, change.settings, change.box));
        EXPECT_EQ(text.RenderCount(), expected);
    }
}

TEST(RenderedTextTest, EmptyTextHasNoTexture) {
    RenderedText text;
    text.Update("", White(), {100, 20});
    EXPECT_EQ(text.Texture(), nullptr);
    // This counter belongs to the class and may already hold renders from other texts, so only the
    // difference across the next Update is compared.
    const int64_t before = TextRenderer::RenderCount();
    text.Update("   ", White(), {100, 20});
    EXPECT_EQ(text.Texture(), nullptr) << "spaces alone draw nothing";
    EXPECT_EQ(TextRenderer::RenderCount(), before);
}

TEST(RenderedTextTest, TextureCoversTheInkInWholePixels) {
    RenderedText text;
    TextSettings centred = White();
    centred.horizontalAlignment = HorizontalAlignment::Center;
    text.Update("¿Descargar?", centred, {301, 40});
    ASSERT_NE(text.Texture(), nullptr);
    const math::Rect area = text.TextureRect();
    EXPECT_EQ(area.x, std::floor(area.x));
    EXPECT_EQ(float(text.Texture()->Width()), area.width);
    EXPECT_EQ(float(text.Texture()->Height()), area.height);
    EXPECT_LE(area.x, text.Layout().Bounds().x);
    EXPECT_GE(area.XMax(), text.Layout().Bounds().XMax());
}

using TextDrawingTest = HeadlessTest;

TEST_F(TextDrawingTest, GlyphsLandInsideTheirBoxInTheirColours) {
    RenderedText text;
    TextSettings settings = White(18);
    const std::string source = "Загрузка\n<color=#ff0000>Não</color>";
    const Vector2 box(kWidth, 60);
    text.Update(source, settings, box);
    // The box is the top 60 rows of the target.
    const Quad boxQuad = Quad::FromRect(math::Rect(0, kHeight - 60, kWidth, 60));
    text.Draw(*renderer, boxQuad, Color::White());
    const PixelBuffer frame = Frame();
    auto lit = [](Rgba8 p) { return p.r > 100 || p.g > 100 || p.b > 100; };
    auto red = [](Rgba8 p) { return p.r > 150 && p.g < 60 && p.b < 60; };
    auto white = [](Rgba8 p) { return p.r > 150 && p.g > 150 && p.b > 150; };
    EXPECT_GT(frame.Count(0, kHeight - 60, kWidth, 60, white), 30);
    EXPECT_GT(frame.Count(0, kHeight - 60, kWidth, 60, red), 30);
    EXPECT_EQ(frame.Count(0, 0, kWidth, kHeight - 60, lit), 0) << "ink below the box";
    EXPECT_EQ(text.Layout().LineCount(), 2u);
    // The white line is above the red one: y up inside the box too.
    auto highestRow = [&](auto predicate) {
        // Scans down from the top row, 79, because At and Count take y upward; the first row with
        // a match is the highest one.
        for (int y = kHeight - 1; y >= 0; --y) {
            if (frame.Count(0, y, kWidth, 1, predicate) > 0) {
                return y;
            }
        }
        return -1;
    };
    EXPECT_GT(highestRow(white), highestRow(red));
}

TEST_F(TextDrawingTest, TintAlphaFadesTheText) {
    RenderedText text;
    // Full-block glyphs give solid areas of ink, so some pixels have full coverage. Thin strokes
    // could peak lower through smoothed edges and hide the effect of the tint.
    text.Update("████", White(30), {kWidth, kHeight});
    text.Draw(*renderer, Quad::FromRect(math::Rect(0, 0, kWidth, kHeight)), Color(1, 1, 1, 0.5f));
    const PixelBuffer frame = Frame();
    int brightest = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            brightest = std::max(brightest, int(frame.At(x, y).r));
        }
    }
    // White at half alpha over black is 255 × 0.5 = 127.5, hence 128 with a little room for
    // rounding.
    EXPECT_NEAR(brightest, 128, 3);
}

}  // namespace
}  // namespace engine::render
