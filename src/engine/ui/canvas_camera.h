#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine::ui {

// The camera that a set of canvases names as theirs: an orthographic camera looking along +z
// from its position, seeing orthographicSize world units above and below its centre. Canvases
// are still drawn in screen pixels; the camera only relates screen points to world points
// (tap effects in the world, "the camera of the press").
class CanvasCamera : public scene::Component {
public:
    // Where the camera stands; the screen's centre looks at (position.x, position.y).
    math::Vector3 position{0, 0, -10};
    // Half the visible height in world units.
    float orthographicSize = 5;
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
