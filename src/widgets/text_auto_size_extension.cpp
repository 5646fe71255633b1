#include "widgets/text_auto_size_extension.h"

#include "engine/scene/rect_transform.h"
#include "engine/ui/layout_rebuilder.h"

namespace widgets {

void TextAutoSizeExtension::ReboundRectTransformHeightFitText(engine::ui::Text& text) {
    engine::scene::RectTransform& transform = text.Transform();
    // A label that sizes its font fills its box; one stretched over its parent's height (a
    // button's caption) has the parent's height, whatever width it is measured at.
    if (text.IsAutoSize() || transform.AnchorMin().y != transform.AnchorMax().y) {
        return;
    }
    // The parent's layout may give the label its width, so it runs first.
    engine::scene::RectTransform* parent = transform.Parent();
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent != nullptr ? *parent
                                                                               : transform);
    float width = transform.Rect().width;
    float height = text.PreferredSize(text.GetText(), width).y;
    transform.SetSizeWithCurrentAnchors(engine::scene::RectTransform::Axis::Vertical, height);
}

}  // namespace widgets
