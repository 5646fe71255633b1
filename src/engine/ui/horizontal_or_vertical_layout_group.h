#pragma once

#include "engine/scene/rect_transform.h"
#include "engine/ui/layout_group.h"

namespace engine::ui {

// Places children one after another along one axis with padding and spacing.
//   - Along the axis each child gets lerp(min, preferred, t) where t fits the totals into the
//     rectangle, plus a share of the surplus by flexible size; without flexible children the
//     surplus goes before them by the child alignment.
//   - Across it each child gets clamp(inner size, min, flexible > 0 ? size : preferred) and
//     is aligned in it.
// Control child size: the group sets the children's sizes from their layout inputs; off, it
// only moves them and reads their size deltas. Force expand: every child counts as flexible
// (at least 1) along that axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool IsChildControlWidth() const { return _isChildControlWidth; }
    void SetIsChildControlWidth(bool isControl);
    bool IsChildControlHeight() const { return _isChildControlHeight; }
    void SetIsChildControlHeight(bool isControl);
    bool IsChildForceExpandWidth() const { return _isChildForceExpandWidth; }
    void SetIsChildForceExpandWidth(bool isExpand);
    bool IsChildForceExpandHeight() const { return _isChildForceExpandHeight; }
    void SetIsChildForceExpandHeight(bool isExpand);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const scene::RectTransform& child, int axis, bool isControlSize,
                       bool isForceExpand, float& min, float& preferred, float& flexible) const;

    float _spacing = 0;
    bool _isChildControlWidth = false;
    bool _isChildControlHeight = false;
    bool _isChildForceExpandWidth = false;
    bool _isChildForceExpandHeight = false;
};

}  // namespace engine::ui
