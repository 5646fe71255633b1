/*
 * Turns hex text into colours and blends colours. TryFromHex parses through HexDigit and reports
 * bad text as an empty optional; FromHex wraps it and throws instead.
 */
#include "engine/math/color.h"

#include <stdexcept>
#include <string>

#include "engine/math/mathf.h"

namespace engine::math {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<Color> Color::TryFromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // Refusing other lengths here also guarantees that text[i + 1] exists in the loop below.
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1, so six digits, which fill only the first three channels, give an opaque
    // colour.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Two digits make one byte: "80" is 8 * 16 + 0 = 128, stored as about 0.502.
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::FromHex(std::string_view text) {
    if (auto color = TryFromHex(text)) {
        return *color;
    }
    throw std::invalid_argument("not a colour: \"" + std::string(text) +
                                "\" (expected #rrggbb or #rrggbbaa)");
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = Mathf::Clamp01(t);
    return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
            Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
}

}  // namespace engine::math
