/*
 * Splits an anchor's number into a column (remainder by 3) and a row (quotient by 3), as fractions
 * or as renderer alignments, so the enum's order must not change.
 */
#include "engine/ui/text_anchor.h"

namespace engine::ui {

// The anchors run row by row from the upper left, three to a row.
float HorizontalFraction(TextAnchor anchor) {
    // LowerCenter is 7: 7 % 3 is 1, giving 0.5.
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

float VerticalFractionFromTop(TextAnchor anchor) {
    // MiddleRight is 5: 5 / 3 is 1 in whole numbers, giving 0.5.
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

render::HorizontalAlignment HorizontalAlignmentOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 0:
            return render::HorizontalAlignment::Left;
        case 1:
            return render::HorizontalAlignment::Center;
        default:
            return render::HorizontalAlignment::Right;
    }
}

render::VerticalAlignment VerticalAlignmentOf(TextAnchor anchor) {
    switch (static_cast<int>(anchor) / 3) {
        case 0:
            return render::VerticalAlignment::Top;
        case 1:
            return render::VerticalAlignment::Middle;
        default:
            return render::VerticalAlignment::Bottom;
    }
}

}  // namespace engine::ui
