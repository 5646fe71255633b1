/*
 * Fits a scroll view's content to its view and keeps the rows in step with the user's text scale.
 * Each Fit first rescales the rows if the scale has changed, then derives the size delta from the
 * parent's current size. The scale last applied is remembered, so rows are multiplied by the ratio
 * of new to old and not by the full scale each frame.
 */
#include "widgets/page_body_fitter.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/appearance.h"
#include "engine/ui/text.h"

namespace widgets {

// The delta is relative to the view. With maximumWidth 1200 and minimumHeight 900 at text scale
// 1.5, a 1600 × 1000 view gives (-400, 350): 1200 wide and 1350 high.
engine::math::Vector2 PageBodyFitter::SizeDeltaFor(engine::math::Vector2 viewSize) const {
    const float width = maximumWidth > 0 ? std::min(0.0f, maximumWidth - viewSize.x) : 0.0f;
    const float height = minimumHeight * engine::ui::Appearance::TextScale();
    return {width, std::max(0.0f, height - viewSize.y)};
}

void PageBodyFitter::Fit() {
    FollowTextScale();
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
    // Fit runs every frame, so an unchanged delta is not written again.
    if (transform.SizeDelta() != sizeDelta) {
        transform.SetSizeDelta(sizeDelta);
    }
}

void PageBodyFitter::FollowTextScale() {
    const float scale = engine::ui::Appearance::TextScale();
    if (scale == _rowsScale) {
        return;
    }
    // Going from scale 1.25 to 1.5 gives 1.2, so a row at -100 moves to -120.
    const float change = scale / _rowsScale;
    _rowsScale = scale;
    engine::scene::SceneObject& body = Object();
    for (size_t i = 0; i < body.ChildCount(); ++i) {
        engine::scene::RectTransform& row = body.Child(i).Transform();
        if (row.AnchorMin().y != row.AnchorMax().y) {
            const engine::math::Vector2 low = row.OffsetMin();
            const engine::math::Vector2 high = row.OffsetMax();
            row.SetOffsetMin({low.x, low.y * change});
            row.SetOffsetMax({high.x, high.y * change});
            continue;
        }
        const engine::math::Vector2 position = row.AnchoredPosition();
        row.SetAnchoredPosition({position.x, position.y * change});
        // A label's height is its text's (fitted to it when its text is set or the text size
        // changes); an auto-sized one fills its box, which grows.
        const auto* label = body.Child(i).GetComponent<engine::ui::Text>();
        if (label == nullptr || label->IsAutoSize()) {
            const engine::math::Vector2 size = row.SizeDelta();
            row.SetSizeDelta({size.x, size.y * change});
        }
    }
}

}  // namespace widgets
