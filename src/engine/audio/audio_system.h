#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/audio/mixer.h"

namespace engine::audio {

// Opens the sound device and mixes into it on SDL's audio thread. A machine without sound is
// normal (CI, servers): Open() then logs one info line and the engine goes on silently; clips
// still load and plays do nothing. SDL_AUDIODRIVER=dummy gives a working device that makes no
// noise (its thread still pulls mixed sound).
class AudioSystem {
public:
    // The device's format, which clips are converted to: 16-bit stereo.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    // A small buffer keeps the tap sound close to the tap.
    static constexpr int kBufferFrames = 1024;

    static AudioSystem& Instance();
    // Silences an open device without closing it (see Close).
    ~AudioSystem();

    // True when a device is open (also when it was already open).
    bool Open();
    // Waits for SDL's audio thread to end: tens of milliseconds.
    void Close();
    bool IsOpen() const { return _isOpen; }
    // Why the last Open() failed ("" when it did not).
    const std::string& LastError() const { return _lastError; }
    // Mixer channels allocated (one-shots need one each while they sound).
    int ChannelCount() const;
    // Channels sounding now.
    int PlayingCount() const;
    // Adds channels, up to a limit, when every channel is busy; false at the limit.
    bool GrowChannels();

    // Starts samples on a free channel; the play's id, or 0 (closed, or every channel busy).
    uint64_t Play(const SamplesPtr& samples, float volume);
    bool IsPlaying(uint64_t play) const;
    void Halt(uint64_t play);
    // The listener's volume as the mixer applies it (the listener sets it).
    float MasterVolume() const;
    void SetMasterVolume(float volume);

private:
    AudioSystem() = default;
    static void Pull(void* self, uint8_t* stream, int length);

    bool _isOpen = false;
    bool _isSubsystemOpen = false;
    uint32_t _device = 0;
    std::string _lastError;
    // Held by the audio thread while it mixes and by the frame thread while it changes the mixer:
    // a mutex of our own rather than SDL's device lock, so that every thread sees it, including
    // the race detectors that cannot look inside SDL.
    mutable std::mutex _mixerMutex;
    Mixer _mixer;
};

}  // namespace engine::audio
