#include "effects/audio_mute_changer.h"

#include <exception>
#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/core/analytics.h"
#include "engine/core/approximately.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "platform/storage/stored_settings.h"

namespace effects {

namespace {

std::unique_ptr<AudioMuteChanger>& Slot() {
    return engine::core::ServiceSlots::App().Get<std::unique_ptr<AudioMuteChanger>>();
}

}  // namespace

AudioMuteChanger& AudioMuteChanger::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new AudioMuteChanger());
    }
    return *slot;
}

void AudioMuteChanger::ResetInstance() {
    Slot().reset();
}

AudioMuteChanger::AudioMuteChanger() {
    auto& settings = platform::storage::StoredSettings::Instance();
    SetIsMute(settings.HasKey(IsMuteKey) && settings.GetInt(IsMuteKey) == 1);
}

bool AudioMuteChanger::IsMute() const {
    return engine::core::Approximately(engine::audio::AudioListener::Volume(), 0);
}

void AudioMuteChanger::SetIsMute(bool isMute) {
    engine::audio::AudioListener::SetVolume(isMute ? 0.0f : 1.0f);
    Store(isMute);
    OnVolumeChange.Raise(isMute);
}

// A store that cannot be written must not leave the switch and the sound disagreeing: the
// state still changes for this run, and the failure is logged and reported.
void AudioMuteChanger::Store(bool isMute) {
    try {
        platform::storage::StoredSettings::Instance().SetInt(IsMuteKey, isMute ? 1 : 0);
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
}

}  // namespace effects
