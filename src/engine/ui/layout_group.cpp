/*
 * Does the shared work of components that place children: it collects the children that take part,
 * keeps the totals that are reported upwards, and turns padding and alignment into insets. The
 * horizontal input step comes first in a rebuild and refreshes the child list for the steps after
 * it. Enabled groups also sit in a static registry, which LayoutRebuilder walks before a pass to
 * find groups whose children changed unannounced.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/i_layout_ignorer.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine::ui {

namespace {

std::vector<LayoutGroup*>& Registry() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

// One enabled ignorer that says yes is enough. A disabled one is passed over, so switching a
// LayoutElement off puts its object back into the layout.
bool IsLeftOutOfLayout(const scene::SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const scene::Component& component = object.ComponentAt(i);
        const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(&component);
        if (ignorer != nullptr && component.IsActiveAndEnabled() && ignorer->IsIgnoringLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (_padding == padding) {
        return;
    }
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (_childAlignment == alignment) {
        return;
    }
    _childAlignment = alignment;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren.clear();
    const scene::SceneObject& object = Object();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        scene::SceneObject& child = object.Child(i);
        // ChildrenSignature applies the same test. The two must stay in step, or a child could
        // come or go without the group being marked.
        if (child.IsActiveInHierarchy() && !child.IsDestroyed() && !IsLeftOutOfLayout(child)) {
            _rectChildren.push_back(&child.Transform());
        }
    }
    _laidOutSignature = ChildrenSignature();
}

void LayoutGroup::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(Transform());
}

bool LayoutGroup::IsChildListChanged() const {
    return ChildrenSignature() != _laidOutSignature;
}

const std::vector<LayoutGroup*>& LayoutGroup::ActiveGroups() {
    return Registry();
}

void LayoutGroup::OnEnable() {
    Registry().push_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    // Without this the registry would keep a pointer to a group that is switched off and may soon
    // be gone.
    std::erase(Registry(), this);
    SetDirty();
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(_childAlignment)
                     : VerticalFractionFromTop(_childAlignment);
}

// With a width of 200, padding of 10 on both sides and content of 100, the surplus is 200 - 120 =
// 80; centred content starts at 10 + 80 * 0.5 = 50. Content that is too large makes the surplus
// negative, so unless it is aligned left or top it starts before the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const float available = Transform().Rect().Size()[axis];
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(scene::RectTransform& child, int axis, float position) const {
    SetChildAlongAxis(child, axis, position, child.SizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(scene::RectTransform& child, int axis, float position,
                                    float size) const {
    using Edge = scene::RectTransform::Edge;
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, position, size);
}

// Which children are laid out, and in what order: a change means the layout is stale even
// when no child told us (a plain container that was activated, say).
uint64_t LayoutGroup::ChildrenSignature() const {
    // An empty group keeps this start value, which differs from the 0 in a fresh
    // _laidOutSignature, so a group not yet calculated counts as changed.
    uint64_t hash = 1469598103934665603ull;
    const scene::SceneObject& object = Object();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const scene::SceneObject& child = object.Child(i);
        if (!child.IsActiveInHierarchy() || child.IsDestroyed() || IsLeftOutOfLayout(child)) {
            continue;
        }
        // Mixing in each address and then multiplying makes the order count, so swapping two
        // children changes the result. Resizing a child does not.
        hash ^= reinterpret_cast<uintptr_t>(&child);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace engine::ui
