#pragma once

#include "engine/core/event_subscription.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/image.h"

namespace effects {

// Shows volumeOn on the image of its object while the app is audible and volumeOff while it is
// muted, from its first frame on.
class OnAudioMuteSpriteChanger : public engine::scene::Component {
public:
    // ---- set by templates ----
    engine::render::SpritePtr volumeOn;
    engine::render::SpritePtr volumeOff;

    void ChangeVolume(bool isMute);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::scene::ObjectRef<engine::ui::Image> _image;
    engine::core::EventSubscription _stateSubscription;
};

}  // namespace effects
