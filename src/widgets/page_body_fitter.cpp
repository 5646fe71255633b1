#include "widgets/page_body_fitter.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"

namespace widgets {

engine::math::Vector2 PageBodyFitter::SizeFor(engine::math::Vector2 viewSize) const {
    const float width = maximumWidth > 0 ? std::min(viewSize.x, maximumWidth) : viewSize.x;
    return {width, std::max(viewSize.y, minimumHeight)};
}

void PageBodyFitter::Fit() {
    engine::scene::RectTransform& transform = Transform();
    const engine::scene::RectTransform* view = transform.Parent();
    if (view == nullptr) {
        return;
    }
    const engine::math::Vector2 size = SizeFor(view->Rect().Size());
    if (transform.Rect().Size() != size) {
        transform.SetSizeWithCurrentAnchors(engine::scene::RectTransform::Axis::Horizontal, size.x);
        transform.SetSizeWithCurrentAnchors(engine::scene::RectTransform::Axis::Vertical, size.y);
    }
}

}  // namespace widgets
