#include "widgets/page_body_fitter.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"

namespace widgets {

engine::math::Vector2 PageBodyFitter::SizeDeltaFor(engine::math::Vector2 viewSize) const {
    const float width = maximumWidth > 0 ? std::min(0.0f, maximumWidth - viewSize.x) : 0.0f;
    return {width, std::max(0.0f, minimumHeight - viewSize.y)};
}

void PageBodyFitter::Fit() {
    engine::scene::RectTransform& transform = Transform();
    const engine::scene::RectTransform* view = transform.Parent();
    if (view == nullptr) {
        return;
    }
    const engine::math::Vector2 viewSize = view->Rect().Size();
    if (viewSize.x <= 0 || viewSize.y <= 0) {
        return;  // not laid out yet
    }
    const engine::math::Vector2 sizeDelta = SizeDeltaFor(viewSize);
    if (transform.SizeDelta() != sizeDelta) {
        transform.SetSizeDelta(sizeDelta);
    }
}

}  // namespace widgets
