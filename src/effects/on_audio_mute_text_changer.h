#pragma once

#include <vector>

#include "engine/core/event_subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "localization/localized_string.h"
#include "localization/text_localization.h"

namespace effects {

// Gives the label localization of its object the volumeOn texts while the app is audible and
// the volumeOff texts while it is muted, and shows the current language's one, from its first
// frame on. The label goes on following language changes with whichever list it holds.
class OnAudioMuteTextChanger : public engine::scene::Component {
public:
    // ---- set by templates ----
    std::vector<localization::LocalizedString> volumeOn;
    std::vector<localization::LocalizedString> volumeOff;

    void ChangeVolume(bool isMute);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::scene::ObjectRef<localization::TextLocalization> _text;
    engine::core::EventSubscription _stateSubscription;
};

}  // namespace effects
