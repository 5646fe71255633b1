#pragma once

#include <functional>

#include "engine/scene/rect_transform.h"
#include "engine/ui/i_layout_element.h"

namespace engine::ui {

// What layout reads from an element: the winning opinion among its enabled ILayoutElement
// components (highest priority; ties to the larger value; values below 0 ignored).
// Axis 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const scene::RectTransform& rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const scene::RectTransform& rect, int axis);
    static float GetFlexibleSize(const scene::RectTransform& rect, int axis);
    static float GetMinWidth(const scene::RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetMinHeight(const scene::RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredWidth(const scene::RectTransform& rect) {
        return GetPreferredSize(rect, 0);
    }
    static float GetPreferredHeight(const scene::RectTransform& rect) {
        return GetPreferredSize(rect, 1);
    }

    static float GetLayoutProperty(const scene::RectTransform& rect,
                                   const std::function<float(const ILayoutElement&)>& property,
                                   float defaultValue);
};

}  // namespace engine::ui
