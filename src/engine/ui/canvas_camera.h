#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine::ui {

// The camera that a set of canvases names as theirs: an orthographic camera looking along +z.
// Canvases are drawn in screen pixels whatever the camera; it relates screen points to world
// points (tap effects in the world, "the camera of the press").
//   orthographicSize ≤ 0 (default): world x, y = screen pixels + position.x, y;
//   orthographicSize > 0: the screen's centre looks at (position.x, position.y) and the screen
//                         shows orthographicSize world units above and below it.
// World z = position.z + the screen point's z (its distance in front of the camera).
class CanvasCamera : public scene::Component {
public:
    math::Vector3 position{0, 0, -10};
    float orthographicSize = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // A screen point (pixels, y up; z = distance in front of the camera) to a world point.
    math::Vector3 ScreenToWorldPoint(math::Vector3 screen) const;
    // A world point to screen pixels (z = its distance in front of the camera).
    math::Vector3 WorldToScreenPoint(math::Vector3 world) const;
    float NearClipPlane() const { return nearClipPlane; }
    // World units per screen pixel.
    float UnitsPerPixel() const;
};

}  // namespace engine::ui
