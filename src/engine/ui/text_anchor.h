#pragma once

#include "engine/render/text_settings.h"

namespace engine::ui {

// Where a text sits in its rectangle, and where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 across (left to right).
float HorizontalFraction(TextAnchor anchor);
// 0, 0.5 or 1 down (top to bottom), as layout groups measure from the top.
float VerticalFractionFromTop(TextAnchor anchor);
render::HorizontalAlignment HorizontalAlignmentOf(TextAnchor anchor);
render::VerticalAlignment VerticalAlignmentOf(TextAnchor anchor);

}  // namespace engine::ui
