/*
 * Ties the toggle to the shared mute state in both directions. A flip goes to SetIsMute, whose
 * event comes back to ChangeVolume and finds the toggle already at that value.
 */
#include "effects/audio_toggle_button.h"

#include "effects/audio_mute_changer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace effects {

void AudioToggleButton::Awake() {
    _volumeToggle = GetComponent<engine::ui::Toggle>();
    if (!_volumeToggle) {
        engine::core::Log::Error("AudioToggleButton on '" + Object().Name() +
                                 "' has no toggle switch on its object");
    }
}

void AudioToggleButton::Start() {
    if (!_volumeToggle) {
        return;
    }
    AudioMuteChanger& state = AudioMuteChanger::Instance();
    // Set before the subscriptions below exist, so showing the initial state does not write it
    // back to the settings through OnVolumeChange.
    _volumeToggle->SetIsOn(state.IsMute());
    _stateSubscription =
        state.OnVolumeChange.SubscribeScoped([this](bool isMute) { ChangeVolume(isMute); });
    _toggleSubscription = _volumeToggle->OnValueChanged().SubscribeScoped(
        [this](bool isMute) { OnVolumeChange(isMute); });
}

void AudioToggleButton::ChangeVolume(bool isMute) {
    if (_volumeToggle) {
        _volumeToggle->SetIsOn(isMute);
    }
}

void AudioToggleButton::OnVolumeChange(bool isMute) {
    AudioMuteChanger::Instance().SetIsMute(isMute);
}

}  // namespace effects
