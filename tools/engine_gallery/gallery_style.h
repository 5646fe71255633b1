#pragma once

#include "engine/math/color.h"

namespace tools::engine_gallery {

// The dark look: one accent colour, light text on dark panels.
struct GalleryStyle {
    static constexpr engine::math::Color Background{0.071f, 0.078f, 0.094f, 1};
    static constexpr engine::math::Color Panel{0.118f, 0.129f, 0.157f, 1};
    static constexpr engine::math::Color PanelLight{0.173f, 0.188f, 0.227f, 1};
    static constexpr engine::math::Color Accent{0.239f, 0.482f, 1.0f, 1};
    static constexpr engine::math::Color Text{0.91f, 0.918f, 0.937f, 1};
    static constexpr engine::math::Color MutedText{0.604f, 0.627f, 0.671f, 1};

    static constexpr float Margin = 40;  // interface units (1080-wide reference)
    static constexpr float HeadingSize = 44;
    static constexpr float BodySize = 38;
    static constexpr float ControlHeight = 110;  // 55 px at 540 px wide: above the 44 px touch
};

}  // namespace tools::engine_gallery
