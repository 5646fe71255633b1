#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

// A WAV (RIFF…WAVE) or Ogg stream by its first bytes.
bool LooksLikeSound(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    char header[12] = {};
    input.read(header, sizeof header);
    if (input.gcount() < 4) {
        return false;
    }
    const std::string_view head(header, static_cast<size_t>(input.gcount()));
    const bool isWave =
        head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WAVE";
    return isWave || head.starts_with("OggS");
}

}  // namespace

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk) : _path(std::move(path)), _chunk(chunk) {}

AudioClip::~AudioClip() {
    // Safe after the device closed too: the mixer then has no channel to stop.
    if (_chunk != nullptr) {
        Mix_FreeChunk(_chunk);
    }
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& reason) -> AudioClipPtr {
        if (error != nullptr) {
            *error = reason;
        } else {
            core::Log::Error(reason);
        }
        return nullptr;
    };
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        return fail("Sound file not found: " + path.string());
    }
    // Checked before the mixer sees it: SDL_mixer 2.6 leaks the stream of a file it cannot
    // place, and with no device it cannot look at all.
    if (!LooksLikeSound(path)) {
        return fail("Not a WAV or OGG sound: " + path.string());
    }
    if (!AudioSystem::Instance().IsOpen()) {
        return AudioClipPtr(new AudioClip(path.string(), nullptr));
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (chunk == nullptr) {
        return fail("Cannot decode sound " + path.string() + ": " + Mix_GetError());
    }
    return AudioClipPtr(new AudioClip(path.string(), chunk));
}

double AudioClip::Length() const {
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    if (_chunk == nullptr || Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 ||
        channels <= 0) {
        return 0;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<double>(_chunk->alen) / (bytesPerSample * channels) / frequency;
}

}  // namespace engine::audio
