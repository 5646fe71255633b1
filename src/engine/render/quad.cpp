/*
 * Works out where the four corners of a screen parallelogram lie. The factories all give the same
 * corner order, and a turned rectangle goes through FromTransformed(). Map() turns fractions into
 * points and Sub() uses it to cut out a part, so parts of a rotated quad stay rotated.
 */
#include "engine/render/quad.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

Quad Quad::FromRect(const math::Rect& rect) {
    return {
        {rect.x, rect.y}, {rect.x, rect.YMax()}, {rect.XMax(), rect.YMax()}, {rect.XMax(), rect.y}};
}

Quad Quad::FromRect(const math::Rect& rect, float degrees, math::Vector2 pivotPoint) {
    // The pivot is moved to the origin, the turn is made there, then everything is moved back; the
    // pivot itself stays put.
    const math::Affine2 turn = math::Affine2::Translate(pivotPoint) *
                               math::Affine2::Rotate(degrees) *
                               math::Affine2::Translate(-pivotPoint);
    return FromTransformed(rect, turn);
}

Quad Quad::FromTransformed(const math::Rect& localRect, const math::Affine2& toScreen) {
    const Quad local = FromRect(localRect);
    return {toScreen.Apply(local.bottomLeft), toScreen.Apply(local.topLeft),
            toScreen.Apply(local.topRight), toScreen.Apply(local.bottomRight)};
}

Quad Quad::FromCorners(const std::array<math::Vector2, 4>& corners) {
    return {corners[0], corners[1], corners[2], corners[3]};
}

// Fractions are not clamped: u = 1.5 lands beyond the right edge.
math::Vector2 Quad::Map(float u, float v) const {
    // A parallelogram: the top edge is the bottom edge moved by the left edge.
    return bottomLeft + (bottomRight - bottomLeft) * u + (topLeft - bottomLeft) * v;
}

Quad Quad::Sub(const math::Rect& fractions) const {
    return {Map(fractions.x, fractions.y), Map(fractions.x, fractions.YMax()),
            Map(fractions.XMax(), fractions.YMax()), Map(fractions.XMax(), fractions.y)};
}

float Quad::Width() const {
    return math::Vector2::Distance(bottomLeft, bottomRight);
}

float Quad::Height() const {
    return math::Vector2::Distance(bottomLeft, topLeft);
}

// The comparisons are exact, so a tiny rounding difference after a rotation, or a mirrored quad,
// gives false.
bool Quad::IsAxisAligned() const {
    return bottomLeft.x == topLeft.x && bottomRight.x == topRight.x &&
           bottomLeft.y == bottomRight.y && topLeft.y == topRight.y &&
           bottomRight.x > bottomLeft.x && topLeft.y > bottomLeft.y;
}

// After a turn any corner can be the lowest or leftmost, so all four are compared.
math::Rect Quad::Bounds() const {
    const math::Vector2 low = math::Vector2::Min(math::Vector2::Min(bottomLeft, topLeft),
                                                 math::Vector2::Min(topRight, bottomRight));
    const math::Vector2 high = math::Vector2::Max(math::Vector2::Max(bottomLeft, topLeft),
                                                  math::Vector2::Max(topRight, bottomRight));
    return math::Rect::FromMinMax(low, high);
}

}  // namespace engine::render
