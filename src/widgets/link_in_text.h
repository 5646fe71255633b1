#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/text.h"

namespace widgets {

// Opens the link under a tap in the rich text label on its own object in the system's
// browser. A tap on plain text does nothing. The label must take raycasts to get taps.
class LinkInText : public engine::scene::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    engine::scene::ObjectRef<engine::ui::Text> _text;
};

}  // namespace widgets
