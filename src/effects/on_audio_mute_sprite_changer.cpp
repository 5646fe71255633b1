/*
 * Keeps an image's sprite in step with the mute state: Awake finds the image, Start shows the
 * present state and subscribes, and later changes arrive through ChangeVolume.
 */
#include "effects/on_audio_mute_sprite_changer.h"

#include "effects/audio_mute_changer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace effects {

void OnAudioMuteSpriteChanger::Awake() {
    _image = GetComponent<engine::ui::Image>();
    if (!_image) {
        engine::core::Log::Error("OnAudioMuteSpriteChanger on '" + Object().Name() +
                                 "' has no image on its object");
    }
}

void OnAudioMuteSpriteChanger::Start() {
    AudioMuteChanger& state = AudioMuteChanger::Instance();
    // The event is raised when the state is set, not on subscribing, so the first picture has to
    // be chosen here.
    ChangeVolume(state.IsMute());
    _stateSubscription =
        state.OnVolumeChange.SubscribeScoped([this](bool isMute) { ChangeVolume(isMute); });
}

void OnAudioMuteSpriteChanger::ChangeVolume(bool isMute) {
    if (_image) {
        _image->SetSprite(isMute ? volumeOff : volumeOn);
    }
}

}  // namespace effects
