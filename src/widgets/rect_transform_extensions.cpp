/*
 * Converts between an element's pivot-based position and its edges, and copies one element's
 * placement to another.
 */
#include "widgets/rect_transform_extensions.h"

namespace widgets {

using engine::math::Vector2;
using engine::scene::RectTransform;

Vector2 RectTransformExtensions::GetAnchoredPositionWithPivot(const RectTransform& transform) {
    Vector2 size = transform.SizeDelta();
    Vector2 pivot = transform.Pivot();
    Vector2 position = transform.AnchoredPosition();
    return {size.x * pivot.x - position.x, size.y * pivot.y - position.y};
}

void RectTransformExtensions::SetPivotWithSamePosition(RectTransform& transform, Vector2 newPivot) {
    Vector2 back = GetAnchoredPositionWithPivot(transform);
    Vector2 size = transform.SizeDelta();
    transform.SetPivot(newPivot);
    // Solves the formula of GetAnchoredPositionWithPivot for the position, with the old offset and
    // the new pivot. With width 200, pivot 0 and position 10 the offset is -10; pivot 1 then gives
    // position 210, and the left edge is still at 210 - 200 = 10.
    transform.SetAnchoredPosition({newPivot.x * size.x - back.x, newPivot.y * size.y - back.y});
}

void RectTransformExtensions::CopySizeAndPositionTo(const RectTransform& from, RectTransform& to) {
    to.SetAnchorMin(from.AnchorMin());
    to.SetAnchorMax(from.AnchorMax());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetPivot(from.Pivot());
    engine::math::Rect rect = from.Rect();
    // Sizes come last because they are set against the anchors the target has by then.
    to.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.width);
    to.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.height);
}

}  // namespace widgets
