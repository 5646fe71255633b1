#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales the root canvas it sits on. With ScaleWithScreenSize the factor is
// 2^lerp(log2(screen.w / reference.w), log2(screen.h / reference.h), matchWidthOrHeight); the
// default (match 0) is screen width ÷ reference width, so a 540-pixel-wide screen shows the
// 1080-unit reference at half size. With isMatchingOrientation a screen whose orientation
// differs from the reference's is matched with its sides swapped. With ConstantPixelSize it is
// scaleFactor.
//
// Two kinds of length meet here: screen pixels (pointer positions, the safe area, thresholds
// that the app states in pixels) and interface units (element rectangles). Pixels = units ×
// ScaleFactor().
class CanvasScaler : public scene::Component {
public:
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    math::Vector2 referenceResolution{1080, 1920};
    // 0 matches width, 1 matches height.
    float matchWidthOrHeight = 0;
    // Reads the screen turned to the reference's orientation first: a landscape screen is
    // matched as if it were the same screen held upright, so its short side meets the
    // reference's short side. A portrait reference on a portrait screen is unaffected; in
    // landscape the interface keeps the size it has on the same screen upright instead of
    // growing with the long side until nothing fits under it.
    bool isMatchingOrientation = false;
    // The factor of ConstantPixelSize.
    float scaleFactor = 1;

    // The factor for the current screen (always > 0).
    float ScaleFactor() const;
    // The factor for a screen of the given pixel size.
    float ScaleFactorFor(math::Vector2 screenPixels) const;

    math::Vector2 ScreenToUnits(math::Vector2 pixels) const { return pixels / ScaleFactor(); }
    math::Vector2 UnitsToScreen(math::Vector2 units) const { return units * ScaleFactor(); }
    float ScreenToUnits(float pixels) const { return pixels / ScaleFactor(); }
    float UnitsToScreen(float units) const { return units * ScaleFactor(); }
};

}  // namespace engine::ui
