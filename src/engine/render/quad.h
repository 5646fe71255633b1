#pragma once

#include <array>

#include "engine/math/affine2.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine::render {

// Where a picture lands on screen: four corners in screen pixels, y up, origin bottom-left.
// Any rectangle under an affine transform (moved, scaled, rotated) is such a parallelogram, so
// the UI passes an element's transformed corners and the renderer needs no matrix type.
// Corner order is that of an element's world corners: bottom-left, top-left, top-right,
// bottom-right.
struct Quad {
    math::Vector2 bottomLeft;
    math::Vector2 topLeft;
    math::Vector2 topRight;
    math::Vector2 bottomRight;

    static Quad FromRect(const math::Rect& rect);
    // The rectangle turned by degrees (counter-clockwise, y up) about a point in screen pixels.
    static Quad FromRect(const math::Rect& rect, float degrees, math::Vector2 pivotPoint);
    // A rectangle in some local space carried to the screen by a transform (an element's
    // local-to-screen transform and its local rectangle).
    static Quad FromTransformed(const math::Rect& localRect, const math::Affine2& toScreen);
    static Quad FromCorners(const std::array<math::Vector2, 4>& corners);

    // The point at fraction u across (left → right) and v up (bottom → top).
    math::Vector2 Map(float u, float v) const;
    // The part of this quad at fractions (x, y = bottom-left, width, height) of it.
    Quad Sub(const math::Rect& fractions) const;
    // Length of the bottom edge and of the left edge, in pixels.
    float Width() const;
    float Height() const;
    // True when the quad is an unrotated rectangle with positive width and height.
    bool IsAxisAligned() const;
    // The smallest screen rectangle holding the four corners.
    math::Rect Bounds() const;
};

}  // namespace engine::render
