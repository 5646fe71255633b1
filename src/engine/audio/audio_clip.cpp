/*
 * Loads a sound file into memory as samples in the one format the mixer plays. Load tells the kind
 * of file by its first bytes, then hands it to DecodeWave or DecodeOgg, and both pass their raw
 * data through ToDeviceFormat. The decoders give their reason in a string, which Load turns into
 * the caller's error or a log entry. The audio system has to be open before Load for a clip to get
 * samples.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

enum class Kind { None, Wave, Ogg };

// A WAV (RIFF…WAVE) or Ogg stream by its first bytes.
Kind KindOf(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    char header[12] = {};
    input.read(header, sizeof header);
    // Four bytes are enough to know an Ogg stream, so a short file is not refused for lacking all
    // twelve.
    if (input.gcount() < 4) {
        return Kind::None;
    }
    const std::string_view head(header, static_cast<size_t>(input.gcount()));
    // WAVE stands at offset 8, after the tag and a four-byte size. The length test comes before
    // substr, which throws when its start lies past the end. Another RIFF form, such as AVI, ends
    // as None.
    if (head.starts_with("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WAVE") {
        return Kind::Wave;
    }
    return head.starts_with("OggS") ? Kind::Ogg : Kind::None;
}

// Samples of any SDL format, rate and layout, converted to the device's. Null with *error set
// when SDL cannot convert them.
SamplesPtr ToDeviceFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data,
                          size_t length, std::string* error) {
    SDL_AudioCVT cvt;
    // Only a negative result is a failure; 0 means the data already has the device's format, and
    // the steps below still work, with len_mult 1.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          AudioSystem::kChannels, AudioSystem::kFrequency) < 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // Whole frames only: a torn last frame would shift the channels of every later sample.
    const size_t frame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // With 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 4103 bytes are cut to 4100.
    length -= length % frame;
    if (length == 0) {
        return std::make_shared<Samples>();
    }
    // SDL counts bytes in an int, and the buffer below takes length * len_mult of them. With
    // len_mult 4 the limit is 536870911 bytes.
    if (length > static_cast<size_t>(INT32_MAX / std::max(1, cvt.len_mult))) {
        *error = "sound too long";
        return nullptr;
    }
    // SDL converts in place, and the data can grow on the way, so the buffer has room for the
    // largest stage and not just for the input.
    std::vector<uint8_t> buffer(length * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is the size in bytes after conversion, often less than the buffer: 8820 bytes make
    // 4410 samples, counted over all channels.
    auto samples = std::make_shared<Samples>(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(samples->data(), buffer.data(), samples->size() * sizeof(int16_t));
    return samples;
}

SamplesPtr DecodeWave(const std::filesystem::path& path, std::string* error) {
    SDL_AudioSpec layout;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.string().c_str(), &layout, &data, &length) == nullptr) {
        *error = SDL_GetError();
        return nullptr;
    }
    SamplesPtr samples =
        ToDeviceFormat(layout.format, layout.channels, layout.freq, data, length, error);
    // Freed whether or not the conversion worked; the samples are a copy and do not point into
    // this data.
    SDL_FreeWAV(data);
    return samples;
}

std::string VorbisError(long code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "unknown Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EBADLINK:
        case OV_HOLE:
            return "broken Ogg stream";
        default:
            return "Vorbis error " + std::to_string(code);
    }
}

SamplesPtr DecodeOgg(const std::filesystem::path& path, std::string* error) {
    OggVorbis_File file;
    if (const int code = ov_fopen(path.string().c_str(), &file); code != 0) {
        *error = VorbisError(code);
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    // Copied out of info, because they are compared with later sections and used after ov_clear
    // has freed what info points to.
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<uint8_t> pcm;
    char block[16384];
    const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int section = 0;
        // Asks for signed 16-bit samples in the machine's byte order, to match AUDIO_S16SYS below.
        // One call may return far less than a block, so only 0 means the end.
        const long read = ov_read(&file, block, sizeof block, bigEndian, 2, 1, &section);
        if (read == 0) {
            break;
        }
        // This includes OV_HOLE, a gap that decoding could continue after: a damaged stream gives
        // no clip rather than a shortened one.
        if (read < 0) {
            *error = VorbisError(read);
            ov_clear(&file);
            return nullptr;
        }
        // A chained stream may change its layout; one clip has one.
        const vorbis_info* now = ov_info(&file, section);
        if (now->channels != channels || now->rate != rate) {
            *error = "the stream changes its sample rate or channels";
            ov_clear(&file);
            return nullptr;
        }
        pcm.insert(pcm.end(), block, block + read);
    }
    ov_clear(&file);
    return ToDeviceFormat(AUDIO_S16SYS, channels, static_cast<int>(rate), pcm.data(), pcm.size(),
                          error);
}

}  // namespace

AudioClip::AudioClip(std::string path, SamplesPtr samples)
    : _path(std::move(path)), _samples(std::move(samples)) {}

AudioClipPtr AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& reason) -> AudioClipPtr {
        if (error != nullptr) {
            *error = reason;
        } else {
            core::Log::Error(reason);
        }
        return nullptr;
    };
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        return fail("Sound file not found: " + path.string());
    }
    // Checked before any decoder sees it, and also without a device.
    const Kind kind = KindOf(path);
    if (kind == Kind::None) {
        return fail("Not a WAV or OGG sound: " + path.string());
    }
    if (!AudioSystem::Instance().IsOpen()) {
        return AudioClipPtr(new AudioClip(path.string(), nullptr));
    }
    std::string reason;
    SamplesPtr samples = kind == Kind::Wave ? DecodeWave(path, &reason) : DecodeOgg(path, &reason);
    // Null means failure only. A valid file without a whole frame gives an empty list, and so a
    // clip of length 0.
    if (samples == nullptr) {
        return fail("Cannot decode sound " + path.string() + ": " + reason);
    }
    return AudioClipPtr(new AudioClip(path.string(), std::move(samples)));
}

double AudioClip::Length() const {
    if (_samples == nullptr) {
        return 0;
    }
    // The cast comes first to keep fractions of a second. For example, 72000 samples at 2 channels
    // and 48000 Hz would be 0.75 seconds.
    return static_cast<double>(_samples->size()) / AudioSystem::kChannels / AudioSystem::kFrequency;
}

}  // namespace engine::audio
