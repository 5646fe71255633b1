/*
 * Builds 2D transforms and takes them apart. TranslateRotateScale gets its linear part from Rotate
 * and scales it column by column, Inverse undoes the whole matrix, and RotationDegrees reads the
 * angle back from the first column.
 */
#include "engine/math/affine2.h"

#include <cmath>
#include <limits>

#include "engine/math/mathf.h"

namespace engine::math {

Affine2 Affine2::Rotate(float degrees) {
    // Exact quarter turns keep axis-aligned elements exactly axis-aligned.
    float turns = degrees / 90.0f;
    if (turns == std::floor(turns)) {
        static constexpr float kCos[] = {1, 0, -1, 0};
        static constexpr float kSin[] = {0, 1, 0, -1};
        // The inner fmod keeps the sign of turns, so adding 4 and reducing again lands in 0..3:
        // -90 degrees gives turns -1, then quarter 3, which picks cos 0 and sin -1.
        int quarter = static_cast<int>(std::fmod(std::fmod(turns, 4.0f) + 4.0f, 4.0f));
        return {kCos[quarter], kSin[quarter], -kSin[quarter], kCos[quarter], 0, 0};
    }
    float radians = degrees * Mathf::kDeg2Rad;
    float cos = std::cos(radians);
    float sin = std::sin(radians);
    return {cos, sin, -sin, cos, 0, 0};
}

Affine2 Affine2::TranslateRotateScale(Vector2 position, float degrees, Vector2 scale) {
    Affine2 rotation = degrees == 0 ? Identity() : Rotate(degrees);
    return {rotation.a * scale.x, rotation.b * scale.x, rotation.c * scale.y,
            rotation.d * scale.y, position.x,           position.y};
}

Affine2 Affine2::Inverse() const {
    float determinant = Determinant();
    if (determinant == 0) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    float inverse = 1.0f / determinant;
    float ia = d * inverse;
    float ib = -b * inverse;
    float ic = -c * inverse;
    float id = a * inverse;
    // The offset is undone through the inverted linear part: a scale of 2 with tx 6 gives ia 0.5
    // and a new tx of -3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2::RotationDegrees() const {
    return std::atan2(b, a) * Mathf::kRad2Deg;
}

}  // namespace engine::math
