/*
 * Decides when a horizontal list needs elements added or removed by comparing the content's reach
 * on each side of the reference point with the base class's thresholds.
 */
#include "widgets/horizontal_need_change_element_checker.h"

namespace widgets {

HorizontalNeedChangeElementChecker::HorizontalNeedChangeElementChecker(
    engine::scene::RectTransform& transform)
    : NeedChangeElementChecker(transform, 0) {
    SetTopPivotValue(1);
    SetBottomPivotValue(0);
}

bool HorizontalNeedChangeElementChecker::NeedAddAtTop() const {
    return IsLess(LeadingExtent());
}

bool HorizontalNeedChangeElementChecker::NeedRemoveAtTop() const {
    return IsMore(LeadingExtent());
}

bool HorizontalNeedChangeElementChecker::NeedAddAtBottom() const {
    return IsLess(TrailingExtent());
}

bool HorizontalNeedChangeElementChecker::NeedRemoveAtBottom() const {
    return IsMore(TrailingExtent());
}

float HorizontalNeedChangeElementChecker::LeadingExtent() const {
    return AnchoredPositionWithPivot().x;
}

float HorizontalNeedChangeElementChecker::TrailingExtent() const {
    // Both extents add up to the content size: at size 1000 and x 300, 300 lie left and 700 right.
    return ContentSize() - AnchoredPositionWithPivot().x;
}

}  // namespace widgets
