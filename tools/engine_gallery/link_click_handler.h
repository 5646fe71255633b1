#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/i_pointer_click_handler.h"

namespace tools::engine_gallery {

// Makes the links of the label on its object tappable: a click on a link calls onLink with the
// link's id; a click elsewhere on the label does nothing.
class LinkClickHandler : public engine::scene::Component, public engine::ui::IPointerClickHandler {
public:
    std::function<void(const std::string& linkId)> onLink;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace tools::engine_gallery
