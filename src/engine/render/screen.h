#pragma once

#include <cstdint>
#include <optional>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine::render {

// The screen as the app sees it: its size in pixels, the safe area (bottom-left origin, y up),
// its density. The active renderer keeps the size current; tests may set it directly.
class Screen {
public:
    static Screen& Instance();

    int Width() const { return _width; }
    int Height() const { return _height; }
    math::Vector2 Size() const;
    void SetPixelSize(int width, int height);

    // The safe area in pixels: the whole screen unless an override (a simulated notch) is set.
    // An override is clipped to the screen.
    math::Rect SafeArea() const;
    void SetSafeAreaOverride(std::optional<math::Rect> safeArea);

    // Dots per inch of the display (96 when unknown).
    float Dpi() const { return _dpi; }
    void SetDpi(float dpi);

    // Pixels per window point, for turning SDL mouse coordinates into screen pixels.
    float PixelRatio() const { return _pixelRatio; }
    void SetPixelRatio(float ratio);
    // The one conversion for input: SDL window coordinates (points, y down from the top) to
    // screen pixels (y up from the bottom).
    math::Vector2 WindowPointToPixel(float x, float y) const;

    // Bumped on every change, so layout can tell that the screen moved under it.
    uint64_t Version() const { return _version; }
    // 540 × 960, no override, 96 dpi, ratio 1 (a fresh engine in tests).
    void Reset();

private:
    int _width = 540;
    int _height = 960;
    std::optional<math::Rect> _safeAreaOverride;
    float _dpi = 96;
    float _pixelRatio = 1;
    uint64_t _version = 1;
};

}  // namespace engine::render
