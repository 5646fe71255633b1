/*
 * Resizes the panel in LateUpdate, so a text set earlier in the frame, or a parent that changed
 * size, is taken into account.
 */
#include "pages/message_box/message_box_panel_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace pages::message_box {

MessageBoxPanelFitter::MessageBoxPanelFitter(engine::ui::Text* text, float around, float minHeight,
                                             float maxHeight)
    : _text(text), _around(around), _minHeight(minHeight), _maxHeight(maxHeight) {}

void MessageBoxPanelFitter::LateUpdate() {
    engine::ui::Text* text = _text.Get();
    if (text == nullptr) {
        return;
    }
    engine::scene::RectTransform& panel = Object().Transform();
    float most = _maxHeight;
    if (const engine::scene::RectTransform* parent = panel.Parent()) {
        most = std::min(most, parent->Rect().height - 2 * ParentMargin);
    }
    const float textHeight = text->GetText().empty() ? 0 : text->PreferredHeight();
    // The least height wins over the parent's limit, which also keeps clamp's bounds in order:
    // with 480 and 1100 in a parent 500 high, 404 is left, yet the panel gets 480.
    const float wanted = std::clamp(textHeight + _around, _minHeight, std::max(_minHeight, most));
    if (std::abs(panel.SizeDelta().y - wanted) > 0.5f) {
        panel.SetSizeDelta({panel.SizeDelta().x, wanted});
    }
}

}  // namespace pages::message_box
