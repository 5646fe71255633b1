#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio {

// Plays clips. One-shots overlap: each takes a free mixer channel of its own.
class AudioSource {
public:
    AudioSource() = default;
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Plays the clip once at volume × volumeScale (× the listener volume). False when nothing
    // could sound (no device, no clip, muted source is still true).
    bool PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    // Stops every sound this source started.
    void Stop();

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // How many of this source's one-shots are sounding now.
    int PlayingCount() const;
    bool IsPlaying() const { return PlayingCount() > 0; }

private:
    float _volume = 1;
    // The mixer's ids of the plays this source started: a channel that ended and was taken by
    // another play has a new id, so it does not count as ours.
    mutable std::vector<uint64_t> _plays;
};

}  // namespace engine::audio
