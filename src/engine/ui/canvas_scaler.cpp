#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/screen.h"

namespace engine::ui {

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor(render::Screen::Instance().Size());
}

// Matching in log space keeps a half-way match fair: a screen twice as wide and half as tall
// as the reference gets factor 1, not 1.25.
float CanvasScaler::ScaleFactorFor(math::Vector2 screenPixels) const {
    float factor = scaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize) {
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenPixels.x <= 0 ||
            screenPixels.y <= 0) {
            return 1;
        }
        const bool isScreenPortrait = screenPixels.y >= screenPixels.x;
        const bool isReferencePortrait = referenceResolution.y >= referenceResolution.x;
        if (isMatchingOrientation && isScreenPortrait != isReferencePortrait) {
            screenPixels = {screenPixels.y, screenPixels.x};
        }
        const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
        const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
        const float match = math::Mathf::Clamp01(matchWidthOrHeight);
        factor = std::exp2(math::Mathf::LerpUnclamped(logWidth, logHeight, match));
    }
    return factor > 0 && std::isfinite(factor) ? factor : 1;
}

}  // namespace engine::ui
