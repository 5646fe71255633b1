#pragma once

#include <array>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/color_block.h"

namespace widgets {

// The app's look: dark panels, one accent colour, light text. Sizes are interface units of the
// 1080 × 1920 reference (half of them in pixels on a 540-pixel-wide window), so a control of 110
// units is 55 px high there: above the 44 px touch target.
//
// Every text colour keeps a contrast of at least 4.5:1 against each background it is drawn on
// (ContrastPairs), also while its control is hovered or held.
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

    struct ContrastPair {
        std::string_view name;
        engine::math::Color text;
        engine::math::Color background;
    };
    // Each text colour with each background the pages draw it on.
    static constexpr std::array ContrastPairs{
        ContrastPair{"Text on Background", Text, Background},
        ContrastPair{"Text on Panel", Text, Panel},
        ContrastPair{"Text on PanelLight", Text, PanelLight},
        ContrastPair{"Text on hovered PanelLight", Text, PanelLight* PanelTints.highlightedColor},
        ContrastPair{"Text on held PanelLight", Text, PanelLight* PanelTints.pressedColor},
        ContrastPair{"Text on held Panel", Text, Panel* PanelTints.pressedColor},
        ContrastPair{"Text on Accent", Text, Accent},
        ContrastPair{"Text on hovered Accent", Text, Accent* AccentTints.highlightedColor},
        ContrastPair{"Text on held Accent", Text, Accent* AccentTints.pressedColor},
        ContrastPair{"MutedText on Background", MutedText, Background},
        ContrastPair{"MutedText on Panel", MutedText, Panel},
        ContrastPair{"MutedText on PanelLight", MutedText, PanelLight},
        ContrastPair{"AccentText on Panel", AccentText, Panel},
        ContrastPair{"AccentText on held Panel", AccentText, Panel* PanelTints.pressedColor},
        ContrastPair{"AccentText on PanelLight", AccentText, PanelLight},
        ContrastPair{"Danger on Background", Danger, Background},
        ContrastPair{"Danger on Panel", Danger, Panel},
    };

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
