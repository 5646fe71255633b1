/*
 * Works out where a box lies in the world: WorldCorners carries its four local corners through the
 * object's transform, and ScreenBounds fits an upright rectangle around them.
 */
#include "engine/physics/box_collider.h"

#include "engine/scene/rect_transform.h"

namespace engine::physics {

std::array<math::Vector2, 4> BoxCollider::WorldCorners() const {
    math::Vector2 half{_size.x * 0.5f, _size.y * 0.5f};
    math::Vector2 middle = _center.XY();
    math::Affine2 toWorld = Transform().LocalToWorld();
    return {
        toWorld.Apply({middle.x - half.x, middle.y - half.y}),
        toWorld.Apply({middle.x - half.x, middle.y + half.y}),
        toWorld.Apply({middle.x + half.x, middle.y + half.y}),
        toWorld.Apply({middle.x + half.x, middle.y - half.y}),
    };
}

math::Rect BoxCollider::ScreenBounds() const {
    // World space is the screen's pixels (a root canvas is scaled to the screen).
    std::array<math::Vector2, 4> corners = WorldCorners();
    math::Vector2 min = corners[0];
    math::Vector2 max = corners[0];
    for (math::Vector2 point : corners) {
        min = math::Vector2::Min(min, point);
        max = math::Vector2::Max(max, point);
    }
    // For a turned box this is larger than the box itself: a 2 by 2 square at 45 degrees gives
    // about 2.83 by 2.83.
    return math::Rect::FromMinMax(min, max);
}

}  // namespace engine::physics
