#pragma once

#include "engine/math/vector2.h"

namespace engine::math {

// A 2D affine transform:
//   | a  c  tx |
//   | b  d  ty |
// Apply(p) = (a·x + c·y + tx, b·x + d·y + ty). A * B applies B first, then A.
// Rotations are counter-clockwise in degrees (y up): the rotation about the axis into the screen.
struct Affine2 {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static Affine2 Rotate(float degrees);
    static constexpr Affine2 Scale(Vector2 factors) { return {factors.x, 0, 0, factors.y, 0, 0}; }
    // Translate(position) * Rotate(degrees) * Scale(scale): how an element's local space sits in
    // its parent's.
    static Affine2 TranslateRotateScale(Vector2 position, float degrees, Vector2 scale);

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Applies the linear part only (directions, sizes).
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }

    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr bool operator==(const Affine2&) const = default;

    constexpr float Determinant() const { return a * d - b * c; }
    // The inverse of a singular transform (a zero scale) maps every point to NaN, which no
    // rectangle contains: a collapsed element can never be hit.
    Affine2 Inverse() const;
    // The rotation of the transformed x axis, in degrees.
    float RotationDegrees() const;
};

}  // namespace engine::math
