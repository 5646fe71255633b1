#pragma once

#include "engine/math/color.h"

namespace engine::ui {

// The tints a selectable gives its target graphic per state (multiplied into its colour), and
// the one its content graphics (a caption, an icon) take while it is disabled.
struct ColorBlock {
    math::Color normalColor = math::Color::White();
    math::Color highlightedColor{0.9f, 0.9f, 0.9f, 1};
    math::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    math::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    math::Color disabledContentColor = math::Color::White();
    float colorMultiplier = 1;

    bool operator==(const ColorBlock&) const = default;
};

}  // namespace engine::ui
