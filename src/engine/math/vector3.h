/*
 * A small value type of three floats with component-wise arithmetic, constexpr apart from Length
 * and Distance, which go through std::sqrt. It converts to Vector2 by dropping z and from Vector2
 * by supplying one.
 */
#pragma once

#include <cmath>

#include "engine/math/vector2.h"

namespace engine::math {

// A 3D vector: local scale (z is kept but ignored by the 2D transforms) and world points of
// cameras and colliders.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float xValue, float yValue, float zValue = 0)
        : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so that a 2D value does not turn into a 3D one unnoticed.
    constexpr explicit Vector3(Vector2 v, float zValue = 0) : x(v.x), y(v.y), z(zValue) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }

    constexpr Vector2 XY() const { return {x, y}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr Vector3 operator/(float f) const { return {x / f, y / f, z / f}; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float Dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Stays squared, so comparing lengths can skip the square root: (1, 2, 2) gives 9 where Length
    // gives 3.
    constexpr float SqrMagnitude() const { return Dot(*this); }
    float Length() const { return std::sqrt(SqrMagnitude()); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
};

}  // namespace engine::math
