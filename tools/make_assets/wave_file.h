#pragma once

#include <string>
#include <vector>

namespace make_assets {

// Writes 16-bit mono PCM WAV files.
class WaveFile {
public:
    // Samples in -1..1 (clipped). False with the reason in *error.
    static bool Write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      std::string* error);
};

}  // namespace make_assets
