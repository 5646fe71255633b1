#pragma once

#include <array>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/color_block.h"

namespace widgets {

// Every colour of the pages in one theme. Pages are built with the dark theme's values (the
// constants of PageStyle below); the light theme is drawn by swapping each of them for its
// counterpart here (widgets::Theme), so a page needs no rebuilding to change theme.
struct Palette {
    engine::math::Color background;
    engine::math::Color panel;
    engine::math::Color panelLight;
    // The fill of primary buttons, bars and spinners: Text must read on it.
    engine::math::Color accent;
    // The accent as a text or mark colour on the panels.
    engine::math::Color accentText;
    // Error texts on the panels.
    engine::math::Color danger;
    engine::math::Color text;
    engine::math::Color mutedText;
    // Links in texts' markup (<color=#80adff>, the dark theme's value, in the text files).
    engine::math::Color link;
    engine::ui::ColorBlock accentTints;
    engine::ui::ColorBlock panelTints;
};

struct ContrastPair {
    std::string_view name;
    engine::math::Color text;
    engine::math::Color background;
};
// Each text colour of a theme with each background the pages draw it on.
constexpr std::array<ContrastPair, 20> ContrastPairsOf(const Palette& p) {
    const engine::ui::ColorBlock& at = p.accentTints;
    const engine::ui::ColorBlock& pt = p.panelTints;
    return {
        ContrastPair{"Text on Background", p.text, p.background},
        ContrastPair{"Text on Panel", p.text, p.panel},
        ContrastPair{"Text on PanelLight", p.text, p.panelLight},
        ContrastPair{"Text on hovered PanelLight", p.text, p.panelLight * pt.highlightedColor},
        ContrastPair{"Text on held PanelLight", p.text, p.panelLight * pt.pressedColor},
        ContrastPair{"Text on held Panel", p.text, p.panel * pt.pressedColor},
        ContrastPair{"Text on Accent", p.text, p.accent},
        ContrastPair{"Text on hovered Accent", p.text, p.accent * at.highlightedColor},
        ContrastPair{"Text on held Accent", p.text, p.accent * at.pressedColor},
        ContrastPair{"MutedText on Background", p.mutedText, p.background},
        ContrastPair{"MutedText on Panel", p.mutedText, p.panel},
        ContrastPair{"MutedText on PanelLight", p.mutedText, p.panelLight},
        ContrastPair{"AccentText on Panel", p.accentText, p.panel},
        ContrastPair{"AccentText on held Panel", p.accentText, p.panel * pt.pressedColor},
        ContrastPair{"AccentText on PanelLight", p.accentText, p.panelLight},
        ContrastPair{"Danger on Background", p.danger, p.background},
        ContrastPair{"Danger on Panel", p.danger, p.panel},
        ContrastPair{"Link on Background", p.link, p.background},
        ContrastPair{"Link on Panel", p.link, p.panel},
        ContrastPair{"Link on PanelLight", p.link, p.panelLight},
    };
}

// The app's look: panels, one accent colour, text that reads on them, in a dark (the default)
// and a light theme. Sizes are interface units of the 1080 × 1920 reference (half of them in
// pixels on a 540-pixel-wide window), so a control of 110 units is 55 px high there: above the
// 44 px touch target. The user's text size multiplies every label's font size when drawn.
//
// In both themes every text colour keeps a contrast of at least 4.5:1 against each background
// it is drawn on (ContrastPairsOf), also while its control is hovered or held.
struct PageStyle {
    static constexpr engine::math::Color Background{0.071f, 0.078f, 0.094f, 1};
    static constexpr engine::math::Color Panel{0.118f, 0.129f, 0.157f, 1};
    static constexpr engine::math::Color PanelLight{0.173f, 0.188f, 0.227f, 1};
    // The fill of primary buttons, bars and spinners: dark enough for Text on it.
    static constexpr engine::math::Color Accent{0.13f, 0.33f, 0.77f, 1};
    // The accent as a text or mark colour on the dark panels.
    static constexpr engine::math::Color AccentText{0.5f, 0.68f, 1.0f, 1};
    // Error texts on the dark panels.
    static constexpr engine::math::Color Danger{0.96f, 0.45f, 0.42f, 1};
    static constexpr engine::math::Color Text{0.91f, 0.918f, 0.937f, 1};
    static constexpr engine::math::Color MutedText{0.604f, 0.627f, 0.671f, 1};

    // State tints of controls (multiplied into their fill). A primary button darkens when held;
    // a dark panel control lightens, so that both states show on the dark pages. Disabled ones
    // fade into the page and their captions fade with them.
    static constexpr engine::ui::ColorBlock AccentTints{
        .normalColor = {1, 1, 1, 1},
        .highlightedColor = {1.1f, 1.1f, 1.1f, 1},
        .pressedColor = {0.78f, 0.78f, 0.78f, 1},
        .disabledColor = {1, 1, 1, 0.35f},
        .disabledContentColor = {1, 1, 1, 0.3f},
    };
    static constexpr engine::ui::ColorBlock PanelTints{
        .normalColor = {1, 1, 1, 1},
        .highlightedColor = {1.25f, 1.25f, 1.25f, 1},
        .pressedColor = {1.5f, 1.5f, 1.5f, 1},
        .disabledColor = {1, 1, 1, 0.35f},
        .disabledContentColor = {1, 1, 1, 0.3f},
    };

    // As the markup's #80adff reads (whole bytes), so that a swap finds it.
    static constexpr engine::math::Color Link{128 / 255.0f, 173 / 255.0f, 1, 1};

    static constexpr Palette Dark{Background, Panel,       PanelLight, Accent,
                                  AccentText, Danger,      Text,       MutedText,
                                  Link,       AccentTints, PanelTints};
    // Light pages with dark text. The accent is a lighter blue, so that the same dark Text reads
    // on primary buttons as on the panels; the accent text is a deep blue. Controls darken when
    // hovered or held, as lightening a near-white panel would not show.
    static constexpr Palette Light{
        .background = {0.945f, 0.949f, 0.961f, 1},
        .panel = {1, 1, 1, 1},
        .panelLight = {0.894f, 0.906f, 0.929f, 1},
        .accent = {0.49f, 0.64f, 0.97f, 1},
        .accentText = {0.094f, 0.298f, 0.718f, 1},
        .danger = {0.702f, 0.149f, 0.118f, 1},
        .text = {0.086f, 0.094f, 0.114f, 1},
        .mutedText = {0.333f, 0.357f, 0.4f, 1},
        .link = {0.094f, 0.298f, 0.718f, 1},
        .accentTints =
            {
                .normalColor = {1, 1, 1, 1},
                .highlightedColor = {1.08f, 1.08f, 1.08f, 1},
                .pressedColor = {0.88f, 0.88f, 0.88f, 1},
                .disabledColor = {1, 1, 1, 0.35f},
                .disabledContentColor = {1, 1, 1, 0.3f},
            },
        .panelTints =
            {
                .normalColor = {1, 1, 1, 1},
                .highlightedColor = {0.95f, 0.95f, 0.95f, 1},
                .pressedColor = {0.88f, 0.88f, 0.88f, 1},
                .disabledColor = {1, 1, 1, 0.35f},
                .disabledContentColor = {1, 1, 1, 0.3f},
            },
    };

    using ContrastPair = widgets::ContrastPair;
    static constexpr std::array ContrastPairs = ContrastPairsOf(Dark);

    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;
    static constexpr float Margin = 48;
    static constexpr float Spacing = 32;
    static constexpr float TitleSize = 64;
    static constexpr float HeadingSize = 48;
    static constexpr float BodySize = 40;
    static constexpr float SmallSize = 32;
    static constexpr float ControlHeight = 128;
    static constexpr float HeaderHeight = 160;
    static constexpr float IconSize = 96;
};

}  // namespace widgets
