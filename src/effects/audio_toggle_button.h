#pragma once

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/toggle.h"

namespace effects {

// The mute switch: the toggle on the same object, on = muted. From its first frame the switch
// follows the mute state and the state follows the switch; the toggle raises value-changed only
// on a real change, so the exchange stops after one step.
class AudioToggleButton : public engine::scene::Component {
public:
    engine::ui::Toggle* VolumeToggle() const { return _volumeToggle.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    // The state changed: show it.
    void ChangeVolume(bool isMute);
    // The user flipped the switch.
    void OnVolumeChange(bool isMute);

    engine::scene::ObjectRef<engine::ui::Toggle> _volumeToggle;
    // Scoped, so a switch that goes with its page is never called again.
    engine::core::EventSubscription _stateSubscription;
    engine::core::EventSubscription _toggleSubscription;
};

}  // namespace effects
