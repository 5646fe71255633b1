#include "engine/audio/audio_system.h"

#include <SDL.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"

namespace engine::audio {

AudioSystem& AudioSystem::Instance() {
    return core::ServiceSlots::Engine().Get<AudioSystem>(
        [] { return std::unique_ptr<AudioSystem>(new AudioSystem()); });
}

AudioSystem::~AudioSystem() {
    // The audio thread must not pull from a freed mixer. Pausing is enough (SDL pauses under the
    // device's lock, and a paused device never calls back) and does not wait for SDL's thread to
    // end as closing does, which would add some 50 ms to every exit.
    if (_isOpen) {
        SDL_PauseAudioDevice(_device, 1);
    }
    // A callback that was running has ended once the pause returns; taking the lock once more
    // makes that visible to every thread before the mixer goes.
    std::lock_guard lock(_mixerMutex);
}

void AudioSystem::Pull(void* self, uint8_t* stream, int length) {
    auto* system = static_cast<AudioSystem*>(self);
    std::lock_guard lock(system->_mixerMutex);
    system->_mixer.Mix(reinterpret_cast<int16_t*>(stream),
                       length / static_cast<int>(sizeof(int16_t)));
}

bool AudioSystem::Open() {
    if (_isOpen) {
        return true;
    }
    _lastError.clear();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            _lastError = std::string("no audio driver: ") + SDL_GetError();
            core::Log::Info("Sound is off (" + _lastError + ")");
            return false;
        }
        _isSubsystemOpen = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioSystem::Pull;
    wanted.userdata = this;
    {
        std::lock_guard lock(_mixerMutex);
        _mixer.Reset();
    }
    // No changes allowed: SDL converts for a device that differs, so the mixer's format is fixed.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (_device == 0) {
        _lastError = std::string("no sound device: ") + SDL_GetError();
        core::Log::Info("Sound is off (" + _lastError + ")");
        if (_isSubsystemOpen) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _isSubsystemOpen = false;
        }
        return false;
    }
    _isOpen = true;
    AudioListener::Apply();
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void AudioSystem::Close() {
    if (!_isOpen) {
        return;
    }
    SDL_CloseAudioDevice(_device);  // waits for the audio thread to end
    _device = 0;
    {
        std::lock_guard lock(_mixerMutex);
        _mixer.Reset();
    }
    _isOpen = false;
    if (_isSubsystemOpen) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _isSubsystemOpen = false;
    }
}

int AudioSystem::ChannelCount() const {
    if (!_isOpen) {
        return 0;
    }
    std::lock_guard lock(_mixerMutex);
    return _mixer.ChannelCount();
}

int AudioSystem::PlayingCount() const {
    if (!_isOpen) {
        return 0;
    }
    std::lock_guard lock(_mixerMutex);
    return _mixer.PlayingCount();
}

bool AudioSystem::GrowChannels() {
    if (!_isOpen) {
        return false;
    }
    std::lock_guard lock(_mixerMutex);
    return _mixer.GrowChannels();
}

uint64_t AudioSystem::Play(const SamplesPtr& samples, float volume) {
    if (!_isOpen) {
        return 0;
    }
    std::lock_guard lock(_mixerMutex);
    return _mixer.Play(samples, volume);
}

bool AudioSystem::IsPlaying(uint64_t play) const {
    if (!_isOpen) {
        return false;
    }
    std::lock_guard lock(_mixerMutex);
    return _mixer.IsPlaying(play);
}

void AudioSystem::Halt(uint64_t play) {
    if (!_isOpen) {
        return;
    }
    std::lock_guard lock(_mixerMutex);
    _mixer.Halt(play);
}

float AudioSystem::MasterVolume() const {
    std::lock_guard lock(_mixerMutex);
    return _mixer.MasterVolume();
}

void AudioSystem::SetMasterVolume(float volume) {
    std::lock_guard lock(_mixerMutex);
    _mixer.SetMasterVolume(volume);
}

}  // namespace engine::audio
