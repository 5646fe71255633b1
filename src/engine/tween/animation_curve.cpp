/*
 * Stores keyframes and samples a smooth curve through them. The constructor and AddKey keep the
 * keys sorted by time, which the binary search in Evaluate relies on; outside the key range the
 * nearest end value holds.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so a single key with v0 remains and v1 is dropped.
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    }
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) {
        return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    }
    // Flat tangents ease both ends: from 0 to 10 over one second, time 0.25 gives 1.5625 rather
    // than 2.5.
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key with an equal time goes after the existing ones, matching the stable sort.
    auto position = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    _keys.insert(position, key);
}

// Cubic Hermite between (t0, v0) and (t1, v1) with slopes m0 (out of k0) and m1 (into k1):
//   s = (t − t0) / (t1 − t0),  dt = t1 − t0
//   v = (2s³ − 3s² + 1)·v0 + (s³ − 2s² + s)·dt·m0 + (−2s³ + 3s²)·v1 + (s³ − s²)·dt·m1
float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // The range checks above guarantee a key on both sides. The next key is strictly later than
    // time, so dt is positive even with duplicate times.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{time, 0, 0, 0}, EarlierKey);
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    float dt = k1.time - k0.time;
    // An infinite tangent makes a step: the earlier value holds until the next key, and infinity
    // stays out of the formula.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) {
        return k0.value;
    }
    float s = (time - k0.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dt * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
}

}  // namespace engine::tween
