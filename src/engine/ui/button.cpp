/*
 * Passes a left click on to the listeners, and ignores it when the button is not interactable
 * within its hierarchy.
 */
#include "engine/ui/button.h"

#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

core::EventHandle Button::AddListener(std::function<void()> listener) {
    return _onClick.Subscribe(std::move(listener));
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy()) {
        return;
    }
    _onClick.Raise();
}

}  // namespace engine::ui
