#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine::audio {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

// A sound decoded into memory (WAV or OGG). Without an open sound device a clip still loads
// (the file is checked) but holds no samples, and plays do nothing.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Null when the file is missing or not a sound; the reason goes to *error, else to the log.
    static AudioClipPtr Load(const std::filesystem::path& path, std::string* error = nullptr);

    const std::string& Path() const { return _path; }
    // Null when no device was open at load time.
    Mix_Chunk* Chunk() const { return _chunk; }
    // Length in seconds at the device's format (0 without a device).
    double Length() const;

private:
    AudioClip(std::string path, Mix_Chunk* chunk);

    std::string _path;
    Mix_Chunk* _chunk = nullptr;
};

}  // namespace engine::audio
