#include "effects/on_audio_mute_text_changer.h"

#include <stdexcept>

#include "effects/audio_mute_changer.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace effects {

void OnAudioMuteTextChanger::Awake() {
    _text = GetComponent<localization::TextLocalization>();
    if (!_text) {
        engine::core::Log::Error("OnAudioMuteTextChanger on '" + Object().Name() +
                                 "' has no label localization on its object");
    }
}

void OnAudioMuteTextChanger::Start() {
    AudioMuteChanger& state = AudioMuteChanger::Instance();
    ChangeVolume(state.IsMute());
    _stateSubscription =
        state.OnVolumeChange.SubscribeScoped([this](bool isMute) { ChangeVolume(isMute); });
}

// A list that names a language twice is a template mistake: the label keeps its texts, and the
// mistake is logged and reported instead of reaching whoever changed the mute state.
void OnAudioMuteTextChanger::ChangeVolume(bool isMute) {
    if (!_text) {
        return;
    }
    try {
        _text->SetLocales(isMute ? volumeOff : volumeOn);
    } catch (const std::invalid_argument& error) {
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
    _text->SetTextToActualLanguage();
}

}  // namespace effects
