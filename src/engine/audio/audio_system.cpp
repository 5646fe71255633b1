#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"

namespace engine::audio {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

}  // namespace

AudioSystem& AudioSystem::Instance() {
    return core::ServiceSlots::Engine().Get<AudioSystem>(
        [] { return std::unique_ptr<AudioSystem>(new AudioSystem()); });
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
    // A small buffer keeps the tap sound close to the tap.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _lastError = std::string("no sound device: ") + Mix_GetError();
        core::Log::Info("Sound is off (" + _lastError + ")");
        if (_isSubsystemOpen) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            _isSubsystemOpen = false;
        }
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kFirstChannels);
    _isOpen = true;
    AudioListener::Apply();
    return true;
}

void AudioSystem::Close() {
    if (!_isOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    _isOpen = false;
    if (_isSubsystemOpen) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _isSubsystemOpen = false;
    }
}

int AudioSystem::ChannelCount() const {
    return _isOpen ? Mix_AllocateChannels(-1) : 0;
}

int AudioSystem::PlayingCount() const {
    return _isOpen ? Mix_Playing(-1) : 0;
}

bool AudioSystem::GrowChannels() {
    const int count = ChannelCount();
    if (!_isOpen || count >= kMostChannels) {
        return false;
    }
    Mix_AllocateChannels(std::min(kMostChannels, count * 2));
    return true;
}

}  // namespace engine::audio
