#pragma once

#include <string_view>

#include "engine/core/event.h"

namespace effects {

// The app's one mute state: the engine's listener volume (0 muted, 1 audible), kept in the
// stored settings under "IsMute" as 1 or 0. Frame thread only.
class AudioMuteChanger {
public:
    static constexpr std::string_view IsMuteKey = "IsMute";

    // Built on first use: muted exactly when the stored key holds 1. Building runs the setter,
    // so the volume is applied and the key is written (0 on a first run).
    static AudioMuteChanger& Instance();
    // The next Instance() is built afresh from the stored settings. Tests only: the old
    // instance's subscribers go with it.
    static void ResetInstance();

    AudioMuteChanger(const AudioMuteChanger&) = delete;
    AudioMuteChanger& operator=(const AudioMuteChanger&) = delete;

    // The listener volume is approximately 0.
    bool IsMute() const;
    // Applies the volume, stores 1 or 0, then raises OnVolumeChange, also when the value did
    // not change (followers re-sync on every set).
    void SetIsMute(bool isMute);

    engine::core::Event<bool> OnVolumeChange;

private:
    AudioMuteChanger();
    static void Store(bool isMute);
};

}  // namespace effects
