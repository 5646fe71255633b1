#pragma once

#include <vector>

#include "engine/tween/keyframe.h"

namespace engine::tween {

// A curve through keys, with a cubic Hermite segment between neighbouring keys (the left key's
// out-tangent and the right key's in-tangent). Before the first key it holds the first value,
// after the last the last value; an infinite tangent makes its segment a step. A curve without
// keys evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat tangents: slow at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }
    // The time of the last key (0 without keys): a tween reads the curve over 0 … this.
    float LastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }
    void AddKey(Keyframe key);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine::tween
