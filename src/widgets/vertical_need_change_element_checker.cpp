/*
 * Tells a vertical list when to add or remove an element at either end, by measuring the content
 * beyond that end and passing the length to the inherited IsLess and IsMore.
 */
#include "widgets/vertical_need_change_element_checker.h"

namespace widgets {

VerticalNeedChangeElementChecker::VerticalNeedChangeElementChecker(
    engine::scene::RectTransform& transform)
    : NeedChangeElementChecker(transform, 1) {
    SetTopPivotValue(0);
    SetBottomPivotValue(1);
}

bool VerticalNeedChangeElementChecker::NeedAddAtTop() const {
    return IsLess(LeadingExtent());
}

bool VerticalNeedChangeElementChecker::NeedRemoveAtTop() const {
    return IsMore(LeadingExtent());
}

bool VerticalNeedChangeElementChecker::NeedAddAtBottom() const {
    return IsLess(TrailingExtent());
}

bool VerticalNeedChangeElementChecker::NeedRemoveAtBottom() const {
    return IsMore(TrailingExtent());
}

float VerticalNeedChangeElementChecker::LeadingExtent() const {
    // The two extents add up to ContentSize(): with 1000 of content and y at 300, 700 lies above
    // and 300 below.
    return ContentSize() - AnchoredPositionWithPivot().y;
}

float VerticalNeedChangeElementChecker::TrailingExtent() const {
    return AnchoredPositionWithPivot().y;
}

}  // namespace widgets
