#pragma once

#include "engine/core/event.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// An on/off switch; a click flips it. Setting a value stores it and shows it (the checkmark
// graphic is drawn only when on) before OnValueChanged fires, and fires only when the value
// really changes. A handler may set the value again: that inner change fires and runs to its
// end before the outer raise goes on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);
    core::Event<bool>& OnValueChanged() { return _onValueChanged; }

    // The graphic shown while on.
    Graphic* Checkmark() const { return _checkmark.Get(); }
    void SetCheckmark(Graphic* checkmark);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void ShowValue();

    bool _isOn = false;
    scene::ObjectRef<Graphic> _checkmark;
    core::Event<bool> _onValueChanged;
};

}  // namespace engine::ui
