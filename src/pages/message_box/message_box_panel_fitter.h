#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/text.h"

namespace pages::message_box {

// Keeps the box's panel as tall as its text plus the room around it (margins, the OK button),
// between a least height (the loading spinner's room) and a most height, and never taller than
// its parent leaves; a longer text scrolls inside the panel.
class MessageBoxPanelFitter : public engine::scene::Component {
public:
    // Kept free above and below the panel inside its parent.
    static constexpr float ParentMargin = 48;

    MessageBoxPanelFitter(engine::ui::Text* text, float around, float minHeight, float maxHeight);

protected:
    void LateUpdate() override;

private:
    engine::scene::ObjectRef<engine::ui::Text> _text;
    float _around;
    float _minHeight;
    float _maxHeight;
};

}  // namespace pages::message_box
