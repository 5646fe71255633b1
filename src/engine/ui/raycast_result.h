#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic under a screen point. Results are ordered topmost first: the canvas that draws
// last (highest sorting order) first, and inside a canvas the graphic drawn last first.
struct RaycastResult {
    scene::ObjectRef<scene::SceneObject> object;
    scene::ObjectRef<Graphic> graphic;
    scene::ObjectRef<Canvas> canvas;
    int sortingOrder = 0;
    // Draw position inside its canvas: higher is drawn later (on top).
    int depth = 0;
    // The screen point that was tested, in pixels (y up).
    math::Vector2 screenPosition;

    bool IsValid() const { return object.IsAlive(); }
};

}  // namespace engine::ui
