/*
 * Starts one-shots on mixer channels and remembers each channel with its clip. The list is only a
 * record of what was started, so PlayingCount and Stop compare it with the mixer before trusting
 * an entry.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine::audio {

AudioSource::~AudioSource() {
    Stop();
}

bool AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioSystem& system = AudioSystem::Instance();
    if (clip == nullptr || clip->Chunk() == nullptr || !system.IsOpen()) {
        return false;
    }
    // Pruning here also keeps the list from growing with every tap and lets go of clips that have
    // ended.
    PlayingCount();  // forget finished plays first
    int channel = Mix_PlayChannel(-1, clip->Chunk(), 0);
    // A negative channel can mean that all are busy, so the play is tried once more after adding
    // some.
    if (channel < 0 && system.GrowChannels()) {
        channel = Mix_PlayChannel(-1, clip->Chunk(), 0);
    }
    if (channel < 0) {
        return false;
    }
    const float level = std::clamp(_volume * volumeScale, 0.0f, 1.0f);
    // A mixer channel keeps its volume from the previous play, so it is set for each new one.
    Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    _plays.push_back({channel, clip});
    return true;
}

void AudioSource::Stop() {
    if (AudioSystem::Instance().IsOpen()) {
        for (const Play& play : _plays) {
            // The channel may have moved on to another chunk since; halting it then would cut off
            // someone else's sound.
            if (Mix_GetChunk(play.channel) == play.clip->Chunk()) {
                Mix_HaltChannel(play.channel);
            }
        }
    }
    _plays.clear();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

int AudioSource::PlayingCount() const {
    if (!AudioSystem::Instance().IsOpen()) {
        _plays.clear();
        return 0;
    }
    // A channel still sounding our chunk is ours; a finished or reused one is not any more.
    std::erase_if(_plays, [](const Play& play) {
        return Mix_Playing(play.channel) == 0 || Mix_GetChunk(play.channel) != play.clip->Chunk();
    });
    return static_cast<int>(_plays.size());
}

}  // namespace engine::audio
