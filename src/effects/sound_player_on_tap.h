#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace effects {

// Plays the tap sound once for every press of the primary pointer, whatever the time scale
// (a full-screen ad that stops time still clicks); a muted app only makes it silent. Presses in
// quick succession overlap. The scene set-up adds one for the whole run.
class SoundPlayerOnTap : public engine::scene::Component {
public:
    // ---- set by templates ----
    engine::audio::AudioClipPtr sound;

    const engine::audio::AudioSource& Source() const { return _audioSource; }
    // Plays that the mixer took (none without a sound device or a clip).
    int PlayedCount() const { return _playedCount; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::audio::AudioSource _audioSource;
    int _playedCount = 0;
};

}  // namespace effects
