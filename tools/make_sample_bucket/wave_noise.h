#pragma once

#include <array>

#include "random.h"

namespace tools::make_sample_bucket {

// Smooth one-dimensional noise in about [-1, 1]: a few sines of rising frequency with random
// phases. Enough for skylines and hills, and far cheaper than gradient noise.
class WaveNoise {
public:
    // `wavelength`: the longest wave, in the same units as the argument of At.
    WaveNoise(Random& random, float wavelength);

    float At(float x) const;

private:
    static constexpr int kOctaves = 4;
    std::array<float, kOctaves> _frequency{};
    std::array<float, kOctaves> _phase{};
    std::array<float, kOctaves> _amplitude{};
};

}  // namespace tools::make_sample_bucket
