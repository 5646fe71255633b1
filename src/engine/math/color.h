#pragma once

#include <optional>
#include <string_view>

namespace engine::math {

// A linear RGBA colour with components in 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // "#rrggbb" or "#rrggbbaa" (the '#' is optional, hex digits in either case).
    static std::optional<Color> TryFromHex(std::string_view text);
    // As TryFromHex, but bad text throws std::invalid_argument naming the text.
    static Color FromHex(std::string_view text);

    // Component-wise product (tint times vertex colour, alpha down a tree).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    // t is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);
};

}  // namespace engine::math
