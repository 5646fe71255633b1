#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"

namespace engine::audio {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

// A sound decoded into memory (WAV or Ogg Vorbis) at the device's format. Without an open sound
// device a clip still loads (the file is checked) but holds no samples, and plays do nothing.
class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null when the file is missing or not a sound; the reason goes to *error, else to the log.
    static AudioClipPtr Load(const std::filesystem::path& path, std::string* error = nullptr);

    const std::string& Path() const { return _path; }
    // Null when no device was open at load time. Channels playing the clip share them.
    const SamplesPtr& Samples() const { return _samples; }
    // Length in seconds (0 without samples).
    double Length() const;

private:
    AudioClip(std::string path, SamplesPtr samples);

    std::string _path;
    SamplesPtr _samples;
};

}  // namespace engine::audio
