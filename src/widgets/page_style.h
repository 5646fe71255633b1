#pragma once

#include "engine/math/color.h"

namespace widgets {

// The app's look: dark panels, one accent colour, light text. Sizes are interface units of the
// 1080 × 1920 reference (half of them in pixels on a 540-pixel-wide window), so a control of 110
// units is 55 px high there: above the 44 px touch target.
struct PageStyle {
    static constexpr engine::math::Color Background{0.071f, 0.078f, 0.094f, 1};
    static constexpr engine::math::Color Panel{0.118f, 0.129f, 0.157f, 1};
    static constexpr engine::math::Color PanelLight{0.173f, 0.188f, 0.227f, 1};
    static constexpr engine::math::Color Accent{0.239f, 0.482f, 1.0f, 1};
    static constexpr engine::math::Color Danger{0.898f, 0.325f, 0.302f, 1};
    static constexpr engine::math::Color Text{0.91f, 0.918f, 0.937f, 1};
    static constexpr engine::math::Color MutedText{0.604f, 0.627f, 0.671f, 1};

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
