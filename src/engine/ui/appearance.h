#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/math/color.h"

namespace engine::ui {

// The user's choices for how every label and graphic is drawn, applied at once to everything:
//  - a text scale: every label's font size is multiplied by it (its rectangle is not);
//  - colour swaps (a palette change): a colour or state tint whose red, green and blue equal a
//    swap's `from` is drawn as its `to`, with its own alpha kept. Other colours draw as set.
// Graphics keep the colours they were given, so swapping back restores them exactly.
// Frame thread only.
class Appearance {
public:
    struct ColorSwap {
        math::Color from;
        math::Color to;
    };
    static constexpr size_t MaxColorSwaps = 32;

    static float TextScale() { return _textScale; }
    // Scales of zero or less are ignored. A change lays out every label again.
    static void SetTextScale(float scale);

    // Replaces the swaps (at most MaxColorSwaps are kept; an empty list draws colours as set).
    static void SetColorSwaps(std::span<const ColorSwap> swaps);
    // The colour as drawn: no allocation, a short scan of the swaps.
    static math::Color Mapped(math::Color color) {
        for (size_t i = 0; i < _swapCount; ++i) {
            const math::Color& from = _swaps[i].from;
            if (from.r == color.r && from.g == color.g && from.b == color.b) {
                const math::Color& to = _swaps[i].to;
                return {to.r, to.g, to.b, color.a};
            }
        }
        return color;
    }

    // Raised by every change, so that labels know their drawn text is out of date.
    static uint32_t Generation() { return _generation; }

private:
    // Marks the layout of every label on the active canvases dirty and asks for a frame.
    static void Changed();

    static inline float _textScale = 1;
    static inline std::array<ColorSwap, MaxColorSwaps> _swaps{};
    static inline size_t _swapCount = 0;
    static inline uint32_t _generation = 0;
};

}  // namespace engine::ui
