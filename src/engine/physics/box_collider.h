#pragma once

#include <array>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine::physics {

// A box in its object's local space: centred on the element's pivot plus Center, Size wide and
// high (z is kept for code that sets depth, and ignored: contacts are tested on the screen).
// It turns, scales and moves with its element.
class BoxCollider : public Collider {
public:
    math::Vector3 Size() const { return _size; }
    void SetSize(math::Vector3 size) { _size = size; }
    math::Vector3 Center() const { return _center; }
    void SetCenter(math::Vector3 center) { _center = center; }

    // Bottom-left, top-left, top-right, bottom-right in world space.
    std::array<math::Vector2, 4> WorldCorners() const;
    math::Rect ScreenBounds() const override;

private:
    math::Vector3 _size{1, 1, 1};
    math::Vector3 _center{0, 0, 0};
};

}  // namespace engine::physics
