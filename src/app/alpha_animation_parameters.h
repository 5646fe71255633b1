#pragma once

#include <utility>

#include "engine/tween/animation_curve.h"

namespace app {

// One fade of a popup: the opacity (0..1) at the start and at the end, the seconds for the whole
// way and the easing curve.
class AlphaAnimationParameters {
public:
    AlphaAnimationParameters() = default;
    AlphaAnimationParameters(float startAlpha, float duration, engine::tween::AnimationCurve curve,
                             float endAlpha)
        : _animationStartAlpha(startAlpha),
          _duration(duration),
          _animationAlphaCurve(std::move(curve)),
          _animationEndAlpha(endAlpha) {}

    float AnimationStartAlpha() const { return _animationStartAlpha; }
    float Duration() const { return _duration; }
    const engine::tween::AnimationCurve& AnimationAlphaCurve() const {
        return _animationAlphaCurve;
    }
    float AnimationEndAlpha() const { return _animationEndAlpha; }

private:
    float _animationStartAlpha = 0;
    float _duration = 0;
    engine::tween::AnimationCurve _animationAlphaCurve;
    float _animationEndAlpha = 1;
};

}  // namespace app
