#include "effects/sound_player_on_tap.h"

#include "effects/audio_mute_changer.h"
#include "engine/ui/event_system.h"

namespace effects {

// Setting the state to itself builds it on first use, so the stored choice is applied and
// stored again before the first tap can sound.
void SoundPlayerOnTap::Awake() {
    AudioMuteChanger& state = AudioMuteChanger::Instance();
    state.SetIsMute(state.IsMute());
}

void SoundPlayerOnTap::Update() {
    if (!engine::ui::EventSystem::Instance().IsPrimaryPointerDownThisFrame() || !sound) {
        return;
    }
    if (_audioSource.PlayOneShot(sound)) {
        ++_playedCount;
    }
}

}  // namespace effects
