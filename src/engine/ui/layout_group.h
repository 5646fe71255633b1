#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/ui/i_layout_controller.h"
#include "engine/ui/i_layout_element.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

// The base of layout groups: places the active children of its element (those that do not
// ignore layout) and reports the total size they need as its own layout input.
class LayoutGroup : public scene::Component, public ILayoutElement, public ILayoutController {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    // The children laid out in the last calculation.
    const std::vector<scene::RectTransform*>& RectChildren() const { return _rectChildren; }

    // Collects the children (subclasses call this first).
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }
    int LayoutPriority() const override { return 0; }

    // Marks this group's layout root for the next pass.
    void SetDirty();
    // True when the set of active children differs from the one last laid out.
    bool IsChildListChanged() const;
    // The enabled groups on active objects (the layout pass checks their children).
    static const std::vector<LayoutGroup*>& ActiveGroups();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMinSize(int axis) const { return _totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    // 0, 0.5 or 1 of the free space before the children (from the left, from the top).
    float AlignmentOnAxis(int axis) const;
    // The inset from the left or top edge at which content of that size starts.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Sets a child's position (inset from the left or top edge), and optionally its size.
    void SetChildAlongAxis(scene::RectTransform& child, int axis, float position) const;
    void SetChildAlongAxis(scene::RectTransform& child, int axis, float position, float size) const;

private:
    uint64_t ChildrenSignature() const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<scene::RectTransform*> _rectChildren;
    uint64_t _laidOutSignature = 0;
    math::Vector2 _totalMin;
    math::Vector2 _totalPreferred;
    math::Vector2 _totalFlexible;
};

}  // namespace engine::ui
