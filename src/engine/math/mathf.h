#pragma once

#include <limits>

namespace engine::math {

// Scalar helpers with the semantics game code expects.
class Mathf {
public:
    static constexpr float kPi = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPi / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPi;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The smallest positive float (a denormal), as the usual engine's Epsilon.
    static constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // t is clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Moves current towards target by at most maxDelta, never past it.
    static float MoveTowards(float current, float target, float maxDelta);
    // Critically damped spring towards target (the usual game-engine formula): current moves
    // to reach target in about smoothTime seconds; currentVelocity carries over between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // |a − b| < max(1e-6 × max(|a|, |b|), 8 × the smallest positive float).
    static bool Approximately(float a, float b);
    static float Abs(float value) { return value < 0 ? -value : value; }
    static float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }
    // value wrapped into 0 ≤ result < length.
    static float Repeat(float value, float length);
};

}  // namespace engine::math
