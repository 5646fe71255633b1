/*
 * Adds up sines whose parameters are drawn once at construction, so At changes nothing and gives
 * the same height for the same x.
 */
#include "wave_noise.h"

#include <cmath>
#include <numbers>

namespace tools::make_sample_bucket {

WaveNoise::WaveNoise(Random& random, float wavelength) {
    float frequency = 2.0f * std::numbers::pi_v<float> / wavelength;
    // Halved per octave, the amplitudes 0.55, 0.275, 0.1375 and 0.06875 total about 1.03, so At
    // can slightly pass 1.
    float amplitude = 0.55f;
    for (int i = 0; i < kOctaves; ++i) {
        _frequency[i] = frequency * static_cast<float>(random.Real(0.8, 1.25));
        _phase[i] = static_cast<float>(random.Real(0.0, 2.0 * std::numbers::pi));
        _amplitude[i] = amplitude;
        frequency *= 2.1f;
        amplitude *= 0.5f;
    }
}

float WaveNoise::At(float x) const {
    float sum = 0;
    for (int i = 0; i < kOctaves; ++i) {
        sum += _amplitude[i] * std::sin(x * _frequency[i] + _phase[i]);
    }
    return sum;
}

}  // namespace tools::make_sample_bucket
