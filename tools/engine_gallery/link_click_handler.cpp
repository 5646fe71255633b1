/*
 * Turns a click on a label into the id of the link under the pointer.
 */
#include "tools/engine_gallery/link_click_handler.h"

#include "engine/ui/pointer_event_data.h"
#include "engine/ui/text.h"

namespace tools::engine_gallery {

void LinkClickHandler::OnPointerClick(engine::ui::PointerEventData& eventData) {
    auto* label = GetComponent<engine::ui::Text>();
    // Checked first because calling an empty std::function would throw.
    if (label == nullptr || !onLink) {
        return;
    }
    std::string link = label->LinkAt(eventData.position);
    if (!link.empty()) {
        onLink(link);
    }
}

}  // namespace tools::engine_gallery
