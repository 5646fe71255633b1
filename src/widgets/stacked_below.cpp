/*
 * Derives this element's top offset from the sibling above; without that sibling the offset stays
 * unchanged.
 */
#include "widgets/stacked_below.h"

#include "engine/scene/scene_object.h"

namespace widgets {

void StackedBelow::Follow() {
    if (!_above) {
        return;
    }
    const engine::scene::RectTransform& above = _above->Transform();
    const float aboveBottom = -above.AnchoredPosition().y + above.Rect().height;
    engine::scene::RectTransform& transform = Transform();
    const engine::math::Vector2 top = transform.OffsetMax();
    // For a sibling at y -20, 50 high, and gap 10: -(70 + 10) = -80.
    const float wanted = -(aboveBottom + _gap);
    if (top.y != wanted) {
        transform.SetOffsetMax({top.x, wanted});
    }
}

}  // namespace widgets
