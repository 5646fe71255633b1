/*
 * Lays out a row or a column in two steps per axis. CalcAlongAxis adds up what the children ask
 * for and stores the totals; SetChildrenAlongAxis later compares those totals with the real
 * rectangle and places the children. The first must therefore have run for an axis, with the same
 * isVertical, before the second. Both take child sizes from GetChildSizes with the same flags, so
 * totals and placement agree. The setters mark the layout dirty only when a value really changes,
 * which avoids needless rebuilds.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/ui/layout_utility.h"

namespace engine::ui {

using math::Mathf;

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (_spacing == spacing) {
        return;
    }
    _spacing = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetIsChildControlWidth(bool isControl) {
    if (_isChildControlWidth == isControl) {
        return;
    }
    _isChildControlWidth = isControl;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetIsChildControlHeight(bool isControl) {
    if (_isChildControlHeight == isControl) {
        return;
    }
    _isChildControlHeight = isControl;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetIsChildForceExpandWidth(bool isExpand) {
    if (_isChildForceExpandWidth == isExpand) {
        return;
    }
    _isChildForceExpandWidth = isExpand;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetIsChildForceExpandHeight(bool isExpand) {
    if (_isChildForceExpandHeight == isExpand) {
        return;
    }
    _isChildForceExpandHeight = isExpand;
    SetDirty();
}

// Along the group's axis sizes add up (with spacing between); across it the largest counts.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    const bool isControlSize = axis == 0 ? _isChildControlWidth : _isChildControlHeight;
    const bool isForceExpand = axis == 0 ? _isChildForceExpandWidth : _isChildForceExpandHeight;
    // Axis 0 is horizontal and 1 vertical. A row (isVertical false) gives false for axis 0, its
    // own direction, and true for axis 1; a column gives the reverse.
    const bool isAcross = isVertical != (axis == 1);
    // Starting from the padding means a group without children still asks for its padding.
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    for (const scene::RectTransform* child : RectChildren()) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, isControlSize, isForceExpand, min, preferred, flexible);
        if (isAcross) {
            // Padding joins each child's size because the running maximum already contains it:
            // children of 30 and 50 with padding 10 give 60, not 70.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one spacing per child, one more than there are gaps. Children of 40 and 60
    // with spacing 5 and padding 10 reach 120, then drop to 115. An empty group added none, so it
    // must not lose one.
    if (!isAcross && !RectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // A child's minimum may exceed its preferred size; raising the total keeps the
    // min-to-preferred range from turning negative when it is used as a divisor during placement.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Transform().Rect().Size()[axis];
    const bool isControlSize = axis == 0 ? _isChildControlWidth : _isChildControlHeight;
    const bool isForceExpand = axis == 0 ? _isChildForceExpandWidth : _isChildForceExpandHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool isAcross = isVertical != (axis == 1);
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();

    if (isAcross) {
        const float innerSize = size - padding;
        for (scene::RectTransform* child : RectChildren()) {
            float min = 0;
            float preferred = 0;
            float flexible = 0;
            GetChildSizes(*child, axis, isControlSize, isForceExpand, min, preferred, flexible);
            // With size 100 and padding 20 the inner size is 80: a child with min 30 and preferred
            // 50 gets 50, a flexible one gets 80. A minimum above 80 wins and runs into the
            // padding.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            const float start = StartOffset(axis, required);
            if (isControlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within its cell. A child of 20 in a
                // force-expanded cell of 80 at alignment 0.5 moves by 30; without force expand the
                // cell equals the child and the shift is 0.
                const float inCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    float position = axis == 0 ? Padding().left : Padding().top;
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0) {
        if (TotalFlexibleSize(axis) == 0) {
            // Nothing can absorb the surplus, so the children move as one block. Padding is taken
            // off because StartOffset is given sizes without it, as in the branch across the axis.
            position = StartOffset(axis, TotalPreferredSize(axis) - padding);
        } else {
            // Size 200 with a preferred total of 140 leaves 60; children with flexible sizes 1 and
            // 2 share it at 20 per unit, gaining 20 and 40.
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
        }
    }
    float minToPreferred = 0;
    // Equal totals would divide by zero. Otherwise a size of 150 between totals of 100 and 200
    // gives 0.5, so a child with min 20 and preferred 60 gets 40. Below the total minimum the
    // factor stays 0 and the children overflow rather than shrink further.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minToPreferred = Mathf::Clamp01((size - TotalMinSize(axis)) /
                                        (TotalPreferredSize(axis) - TotalMinSize(axis)));
    }
    for (scene::RectTransform* child : RectChildren()) {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
        GetChildSizes(*child, axis, isControlSize, isForceExpand, min, preferred, flexible);
        const float childSize =
            Mathf::LerpUnclamped(min, preferred, minToPreferred) + flexible * flexibleMultiplier;
        if (isControlSize) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float inCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + inCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child in an
        // expanded cell still leaves the rest of that cell empty.
        position += childSize + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const scene::RectTransform& child, int axis,
                                                    bool isControlSize, bool isForceExpand,
                                                    float& min, float& preferred,
                                                    float& flexible) const {
    if (isControlSize) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child has one fixed size, so min and preferred coincide and it neither
        // shrinks nor grows.
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0;
    }
    if (isForceExpand) {
        // Raises 0 to 1 but leaves a larger share, such as 3, alone.
        flexible = std::max(flexible, 1.0f);
    }
}

}  // namespace engine::ui
