#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/rect_transform.h"

namespace widgets {

// Arithmetic on one element rectangle. "Size" here is the size delta, as the callers' elements
// are anchored at a point.
class RectTransformExtensions {
public:
    // (size.x × pivot.x − anchoredPosition.x, size.y × pivot.y − anchoredPosition.y): from the
    // element's lower-left corner back to its anchor reference point.
    static engine::math::Vector2 GetAnchoredPositionWithPivot(
        const engine::scene::RectTransform& transform);
    // Moves the pivot and shifts the anchored position so that the edges stay where they were.
    static void SetPivotWithSamePosition(engine::scene::RectTransform& transform,
                                         engine::math::Vector2 newPivot);
    // Anchors, anchored position and pivot, then width and height with the target's anchors.
    static void CopySizeAndPositionTo(const engine::scene::RectTransform& from,
                                      engine::scene::RectTransform& to);
};

}  // namespace widgets
