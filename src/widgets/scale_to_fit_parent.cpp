/*
 * Computes one even scale from the element's and its parent's rectangles, and writes it only when
 * it differs from the current one.
 */
#include "widgets/scale_to_fit_parent.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"

namespace widgets {

float ScaleToFitParent::ScaleFor(engine::math::Vector2 size,
                                 engine::math::Vector2 parentSize) const {
    if (size.x <= 0 || size.y <= 0 || parentSize.x <= 0 || parentSize.y <= 0) {
        return 1;
    }
    const float across = (parentSize.x - 2 * margin) / size.x;
    const float down = (parentSize.y - 2 * margin) / size.y;
    // The tighter axis decides: 400 x 800 in a 1000 x 600 parent with margin 20 gives min(2.4,
    // 0.7) = 0.7. Margins wider than the parent give a negative ratio, which the floor turns into
    // 0.05.
    return std::clamp(std::min(across, down), 0.05f, 1.0f);
}

void ScaleToFitParent::Fit() {
    engine::scene::RectTransform& transform = Transform();
    const engine::scene::RectTransform* parent = transform.Parent();
    if (parent == nullptr) {
        return;
    }
    const float scale = ScaleFor(transform.Rect().Size(), parent->Rect().Size());
    if (transform.LocalScale().x != scale || transform.LocalScale().y != scale) {
        transform.SetLocalScale(engine::math::Vector2{scale, scale});
    }
}

}  // namespace widgets
