#pragma once

#include <string>

namespace engine::audio {

// Opens the sound device through SDL_mixer. A machine without sound is normal (CI, servers):
// Open() then logs one info line and the engine goes on silently; clips still load and plays
// do nothing. SDL_AUDIODRIVER=dummy gives a working device that makes no noise.
class AudioSystem {
public:
    static AudioSystem& Instance();

    // True when a device is open (also when it was already open).
    bool Open();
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

private:
    bool _isOpen = false;
    bool _isSubsystemOpen = false;
    std::string _lastError;
};

}  // namespace engine::audio
