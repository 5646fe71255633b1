#pragma once

namespace engine::tween {

// One key of an AnimationCurve: the curve passes through (time, value); the tangents are the
// slopes (value per time) on the key's left and right side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

}  // namespace engine::tween
