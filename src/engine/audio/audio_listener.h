#pragma once

namespace engine::audio {

// The global listener volume, 0 (silent) … 1 (full). Applied to the mixer's master volume
// whenever a device is open; kept as given, so reading it back returns the value that was set.
class AudioListener {
public:
    // Clamped to 0..1.
    static void SetVolume(float volume);
    static float Volume();
    // Re-applies the volume to the mixer (the audio system calls it after opening).
    static void Apply();
};

}  // namespace engine::audio
