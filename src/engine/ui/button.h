#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Raises OnClick for a press and release on it without a drag between, when interactable.
// Listeners run in the order they were added.
class Button : public Selectable, public IPointerClickHandler {
public:
    core::Event<>& OnClick() { return _onClick; }
    core::EventHandle AddListener(std::function<void()> listener);
    void RemoveListener(core::EventHandle handle) { _onClick.Remove(handle); }
    void RemoveAllListeners() { _onClick.RemoveAll(); }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    core::Event<> _onClick;
};

}  // namespace engine::ui
