#include "widgets/link_in_text.h"

#include <string>

#include "engine/ui/pointer_event_data.h"
#include "widgets/address_opener.h"

namespace widgets {

void LinkInText::Awake() {
    _text = Object().GetComponent<engine::ui::Text>();
}

void LinkInText::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (!_text) {
        return;
    }
    // Labels are drawn in screen pixels whatever the press camera, so the tap's screen
    // position is what the label's layout is looked up with.
    std::string link = _text->LinkAt(eventData.position);
    if (!link.empty()) {
        AddressOpener::Open(link);
    }
}

}  // namespace widgets
