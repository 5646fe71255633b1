#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/appearance.h"
#include "widgets/page_style.h"
#include "widgets/theme.h"

namespace widgets {
namespace {

// The relative luminance of a colour as its 8-bit sRGB value, as drawn.
double Luminance(engine::math::Color color) {
    auto channel = [](float value) {
        const double c = std::round(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
}

double Contrast(engine::math::Color a, engine::math::Color b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

TEST(PageStyleTest, ContrastRatioFollowsTheKnownValues) {
    EXPECT_NEAR(Contrast(engine::math::Color::White(), engine::math::Color::Black()), 21.0, 1e-9);
    EXPECT_NEAR(Contrast({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0, 1e-9);
    // #767676 on white is the lightest grey that reaches 4.5:1.
    EXPECT_NEAR(
        Contrast({118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1}, engine::math::Color::White()), 4.54,
        0.01);
}

TEST(PageStyleTest, EveryTextColourIsReadableOnItsBackgrounds) {
    for (const PageStyle::ContrastPair& pair : PageStyle::ContrastPairs) {
        EXPECT_GE(Contrast(pair.text, pair.background), 4.5) << pair.name;
    }
}

TEST(PageStyleTest, EveryTextColourOfEachThemeIsReadableOnItsBackgrounds) {
    for (const auto& [themeName, palette] :
         {std::pair{"dark", PageStyle::Dark}, std::pair{"light", PageStyle::Light}}) {
        for (const ContrastPair& pair : ContrastPairsOf(palette)) {
            EXPECT_GE(Contrast(pair.text, pair.background), 4.5) << themeName << ": " << pair.name;
        }
    }
}

// A disabled primary button fades into the page and its caption with it: it must read less
// clearly than the enabled one, not more.
TEST(PageStyleTest, DisabledButtonsReadLessClearlyThanEnabledOnes) {
    auto over = [](engine::math::Color top, engine::math::Color below) {
        return engine::math::Color{top.r * top.a + below.r * (1 - top.a),
                                   top.g * top.a + below.g * (1 - top.a),
                                   top.b * top.a + below.b * (1 - top.a), 1};
    };
    for (const Palette& p : {PageStyle::Dark, PageStyle::Light}) {
        for (const auto& [fill, tints] :
             {std::pair{p.accent, p.accentTints}, std::pair{p.panelLight, p.panelTints}}) {
            const engine::math::Color disabledFill = over(fill * tints.disabledColor, p.background);
            const engine::math::Color disabledText =
                over(p.text * tints.disabledContentColor, disabledFill);
            EXPECT_LT(Contrast(disabledText, disabledFill), 3.0);
            EXPECT_LT(Contrast(disabledText, disabledFill), Contrast(p.text, fill) / 2);
        }
    }
}

// Pages are built in the dark colours: choosing the light theme must swap every one of them
// (a colour left out would stay dark on the light pages), and the dark theme none.
TEST(PageStyleTest, TheLightThemeSwapsEveryDarkColourAndTint) {
    using engine::ui::Appearance;
    const Palette& dark = PageStyle::Dark;
    const Palette& light = PageStyle::Light;
    const std::pair<engine::math::Color, engine::math::Color> pairs[] = {
        {dark.background, light.background},
        {dark.panel, light.panel},
        {dark.panelLight, light.panelLight},
        {dark.accent, light.accent},
        {dark.accentText, light.accentText},
        {dark.danger, light.danger},
        {dark.text, light.text},
        {dark.mutedText, light.mutedText},
        {dark.link, light.link},
        {dark.accentTints.highlightedColor, light.accentTints.highlightedColor},
        {dark.accentTints.pressedColor, light.accentTints.pressedColor},
        {dark.panelTints.highlightedColor, light.panelTints.highlightedColor},
        {dark.panelTints.pressedColor, light.panelTints.pressedColor},
    };
    Theme::Apply(ThemeId::Light);
    for (const auto& [from, to] : pairs) {
        EXPECT_EQ(Appearance::Mapped(from), to);
    }
    // White is the untinted state of every control and the plain colour of pictures.
    EXPECT_EQ(Appearance::Mapped(engine::math::Color::White()), engine::math::Color::White());
    Theme::Apply(ThemeId::Dark);
    for (const auto& [from, to] : pairs) {
        EXPECT_EQ(Appearance::Mapped(from), from);
    }
}

}  // namespace
}  // namespace widgets
