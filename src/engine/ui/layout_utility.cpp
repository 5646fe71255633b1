/*
 * Finds the size an element asks for by polling the components on its object. The size getters
 * pick the property for the axis and leave the choice between components to GetLayoutProperty.
 * Nothing is cached, so a call scans the components again and sees their present values.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <limits>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

float LayoutUtility::GetMinSize(const scene::RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const scene::RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                  : GetLayoutProperty(
                        rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A minimum of 80 and a preferred size of 50 give 80. The two can come from different
    // components, since each property is decided separately.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const scene::RectTransform& rect, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

float LayoutUtility::GetLayoutProperty(const scene::RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
    float value = defaultValue;
    // Starting at the lowest int lets a valid value of any higher priority replace the default,
    // even when it is smaller.
    int bestPriority = std::numeric_limits<int>::min();
    const scene::SceneObject& object = rect.Object();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const scene::Component& component = object.ComponentAt(i);
        const auto* element = dynamic_cast<const ILayoutElement*>(&component);
        if (element == nullptr || !component.IsActiveAndEnabled()) {
            continue;
        }
        const int priority = element->LayoutPriority();
        if (priority < bestPriority) {
            continue;
        }
        const float candidate = property(*element);
        // Tested before bestPriority is raised: a component with priority 1 and value -1 must not
        // shut out a value of 30 at priority 0.
        if (candidate < 0) {
            continue;
        }
        if (priority > bestPriority) {
            value = candidate;
            bestPriority = priority;
        } else if (candidate > value) {
            value = candidate;
        }
    }
    return value;
}

}  // namespace engine::ui
