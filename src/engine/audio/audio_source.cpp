/*
 * Starts one-shots on the shared audio system and remembers their ids, so that stopping or
 * counting concerns this source's plays alone. The volume is read when a play starts; a later
 * SetVolume leaves sounding plays as they are.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine::audio {

AudioSource::~AudioSource() {
    Stop();
}

bool AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioSystem& system = AudioSystem::Instance();
    if (clip == nullptr || clip->Samples() == nullptr || !system.IsOpen()) {
        return false;
    }
    PlayingCount();  // forget finished plays first
    const float level = std::clamp(_volume * volumeScale, 0.0f, 1.0f);
    uint64_t play = system.Play(clip->Samples(), level);
    // An id of 0 means the play was not taken. The mixer is then asked for more channels, and the
    // play is tried once more.
    if (play == 0 && system.GrowChannels()) {
        play = system.Play(clip->Samples(), level);
    }
    if (play == 0) {
        return false;
    }
    _plays.push_back(play);
    return true;
}

void AudioSource::Stop() {
    AudioSystem& system = AudioSystem::Instance();
    for (uint64_t play : _plays) {
        system.Halt(play);
    }
    _plays.clear();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

int AudioSource::PlayingCount() const {
    const AudioSystem& system = AudioSystem::Instance();
    // Counting also prunes the list, which is why it is mutable.
    std::erase_if(_plays, [&](uint64_t play) { return !system.IsPlaying(play); });
    return static_cast<int>(_plays.size());
}

}  // namespace engine::audio
