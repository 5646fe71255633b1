/*
 * Measures a label's text at the label's laid-out width and sets its height to match.
 */
#include "widgets/text_auto_size_extension.h"

#include "engine/scene/rect_transform.h"
#include "engine/ui/layout_rebuilder.h"

namespace widgets {

void TextAutoSizeExtension::ReboundRectTransformHeightFitText(engine::ui::Text& text) {
    if (text.IsAutoSize()) {
        return;
    }
    engine::scene::RectTransform& transform = text.Transform();
    // The parent's layout may give the label its width, so it runs first.
    engine::scene::RectTransform* parent = transform.Parent();
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent != nullptr ? *parent
                                                                               : transform);
    // Read only after the rebuild: the width decides where lines wrap, so an outdated one would
    // give the wrong height.
    float width = transform.Rect().width;
    float height = text.PreferredSize(text.GetText(), width).y;
    // Only the vertical size is set, which leaves the width used for measuring in place.
    transform.SetSizeWithCurrentAnchors(engine::scene::RectTransform::Axis::Vertical, height);
}

}  // namespace widgets
