/*
 * Writes mono float samples as a 16-bit WAV file: a 44-byte header field by field, then two bytes
 * for each sample. The sizes in the header come from the sample count before any data is written,
 * so the stream never has to seek back.
 */
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace make_assets {

namespace {

// Shifting takes the lowest byte first, so the output is little-endian whatever the host's byte
// order.
void PutU32(std::ofstream& out, uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, uint16_t value) {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

}  // namespace

bool WaveFile::Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                     std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the tag and the size field itself, 8 of the 44 header bytes: 100
    // samples give 36 + 200 = 236.
    PutU32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutU32(out, 16);  // format chunk size
    PutU16(out, 1);   // PCM
    PutU16(out, 1);   // mono
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate * 2));
    PutU16(out, 2);   // bytes per frame
    PutU16(out, 16);  // bits per sample
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (float sample : samples) {
        // Clamping comes before scaling, so the result stays within -32767..32767 and fits
        // int16_t.
        const auto value =
            static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        PutU16(out, static_cast<uint16_t>(value));
    }
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace make_assets
