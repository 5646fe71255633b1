/*
 * Keeps one shared set of screen measurements and answers questions about them in y-up pixels.
 * Setters compare or clamp what they are given, store it and raise a single version number, so a
 * reader can detect a change by comparing versions. The safe area is worked out on each request
 * from the current size, so it follows a resize without being set again.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/core/service_slots.h"

namespace engine::render {

Screen& Screen::Instance() {
    return core::ServiceSlots::Engine().Get<Screen>(
        [] { return std::unique_ptr<Screen>(new Screen()); });
}

math::Vector2 Screen::Size() const {
    return {static_cast<float>(_width), static_cast<float>(_height)};
}

void Screen::SetPixelSize(int width, int height) {
    // Clamping before the comparison means repeated calls with 0 settle at 1 and raise the version
    // once at most.
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    ++_version;
}

math::Rect Screen::SafeArea() const {
    const math::Rect whole(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    if (!_safeAreaOverride) {
        return whole;
    }
    const math::Rect& wanted = *_safeAreaOverride;
    const float left = std::clamp(wanted.x, 0.0f, whole.width);
    const float bottom = std::clamp(wanted.y, 0.0f, whole.height);
    // Using left as the lower limit keeps the width from going negative: on a 540-wide screen, an
    // override starting at x = 600 gives left 540, right 540 and width 0.
    const float right = std::clamp(wanted.XMax(), left, whole.width);
    const float top = std::clamp(wanted.YMax(), bottom, whole.height);
    return math::Rect(left, bottom, right - left, top - bottom);
}

void Screen::SetSafeAreaOverride(std::optional<math::Rect> safeArea) {
    _safeAreaOverride = safeArea;
    ++_version;
}

void Screen::SetDpi(float dpi) {
    if (dpi > 0 && dpi != _dpi) {
        _dpi = dpi;
        ++_version;
    }
}

void Screen::SetPixelRatio(float ratio) {
    if (ratio > 0 && ratio != _pixelRatio) {
        _pixelRatio = ratio;
        ++_version;
    }
}

math::Vector2 Screen::WindowPointToPixel(float x, float y) const {
    return {x * _pixelRatio, static_cast<float>(_height) - y * _pixelRatio};
}

void Screen::Reset() {
    _width = 540;
    _height = 960;
    _safeAreaOverride.reset();
    _dpi = 96;
    _pixelRatio = 1;
    ++_version;
}

}  // namespace engine::render
