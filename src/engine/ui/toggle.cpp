/*
 * Clicks and SetIsOn share one path that stores, shows and then announces a change, while
 * SetIsOnWithoutNotify stops after showing it.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

void Toggle::SetIsOn(bool isOn) {
    if (_isOn == isOn) {
        return;
    }
    _isOn = isOn;
    ShowValue();
    _onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    ShowValue();
}

void Toggle::SetCheckmark(Graphic* checkmark) {
    _checkmark = checkmark;
    // A newly assigned graphic takes on the current state at once.
    ShowValue();
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy()) {
        return;
    }
    SetIsOn(!_isOn);
}

void Toggle::ShowValue() {
    if (Graphic* checkmark = _checkmark.Get()) {
        checkmark->SetRendererAlpha(_isOn ? 1.0f : 0.0f);
    }
}

}  // namespace engine::ui
