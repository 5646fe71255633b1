#pragma once

#include <utility>

#include "engine/math/vector2.h"
#include "engine/tween/animation_curve.h"

namespace app {

// One slide of a full-screen page: the anchored position (canvas units) at the start and at the
// end, the seconds for the whole way, and an easing curve per axis.
class PositionAnimationParameters {
public:
    PositionAnimationParameters() = default;
    PositionAnimationParameters(engine::math::Vector2 startPosition, float duration,
                                engine::tween::AnimationCurve xCurve,
                                engine::tween::AnimationCurve yCurve,
                                engine::math::Vector2 endPosition)
        : _animationStartPosition(startPosition),
          _duration(duration),
          _animationXPositionCurve(std::move(xCurve)),
          _animationYPositionCurve(std::move(yCurve)),
          _animationEndPosition(endPosition) {}

    engine::math::Vector2 AnimationStartPosition() const { return _animationStartPosition; }
    float Duration() const { return _duration; }
    const engine::tween::AnimationCurve& AnimationXPositionCurve() const {
        return _animationXPositionCurve;
    }
    const engine::tween::AnimationCurve& AnimationYPositionCurve() const {
        return _animationYPositionCurve;
    }
    engine::math::Vector2 AnimationEndPosition() const { return _animationEndPosition; }

private:
    engine::math::Vector2 _animationStartPosition;
    float _duration = 0;
    engine::tween::AnimationCurve _animationXPositionCurve;
    engine::tween::AnimationCurve _animationYPositionCurve;
    engine::math::Vector2 _animationEndPosition;
};

}  // namespace app
