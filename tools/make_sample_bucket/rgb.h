#pragma once

#include <algorithm>
#include <cstdint>

namespace tools::make_sample_bucket {

// A colour with channels in [0, 1]; the painters mix in floats and pack once per pixel.
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;

    static constexpr Rgb Hex(std::uint32_t rgb) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f};
    }

    constexpr Rgb Lerp(const Rgb& to, float t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t};
    }

    constexpr Rgb Scaled(float factor) const {
        return {std::clamp(r * factor, 0.0f, 1.0f), std::clamp(g * factor, 0.0f, 1.0f),
                std::clamp(b * factor, 0.0f, 1.0f)};
    }
};

}  // namespace tools::make_sample_bucket
