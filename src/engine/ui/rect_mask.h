#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace engine::ui {

// Clips everything below it to its rectangle (its screen bounds, for an unrotated element its
// exact rectangle): nothing outside is drawn, and nothing outside can be hit.
class RectMask : public scene::Component {
public:
    // The clipping rectangle in screen pixels.
    math::Rect ScreenRect() const;
    bool Contains(math::Vector2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    // False when an enabled mask at or above the object leaves the point out.
    static bool IsVisibleAt(const scene::SceneObject& object, math::Vector2 screenPoint);
};

}  // namespace engine::ui
