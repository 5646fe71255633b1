/*
 * Keeps the volume in one process-wide atomic, so a value set before a device opens waits there
 * until Apply hands it to the mixer.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine::audio {

namespace {

std::atomic<float> volume{1.0f};

}  // namespace

void AudioListener::SetVolume(float value) {
    // NaN needs its own case, as clamp would let it through.
    volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    Apply();
}

float AudioListener::Volume() {
    return volume.load();
}

void AudioListener::Apply() {
    if (AudioSystem::Instance().IsOpen()) {
        AudioSystem::Instance().SetMasterVolume(volume.load());
    }
}

}  // namespace engine::audio
