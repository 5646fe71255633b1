/*
 * Tests a screen point against the enabled masks on an object and its ancestors, so nested masks
 * act as their intersection and an object without masks is visible everywhere.
 */
#include "engine/ui/rect_mask.h"

#include "engine/scene/scene_object.h"

namespace engine::ui {

math::Rect RectMask::ScreenRect() const {
    return Transform().WorldRect();
}

bool RectMask::IsVisibleAt(const scene::SceneObject& object, math::Vector2 screenPoint) {
    for (const scene::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        for (RectMask* mask : at->GetComponents<RectMask>()) {
            if (mask->IsEnabled() && !mask->Contains(screenPoint)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace engine::ui
