#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/raycast_result.h"

namespace engine::ui {

class CanvasCamera;

enum class PointerButton { Left, Right, Middle };

// What the event system knows about the primary pointer, handed to every pointer handler.
// Positions are screen pixels, y up, origin at the bottom-left.
//
// One object lives per pointer for the whole press: begin-drag, drag and end-drag see the same
// data, so a component that forwards an event to another scroll view passes this object on.
class PointerEventData {
public:
    math::Vector2 position;
    // Where the pointer went down.
    math::Vector2 pressPosition;
    // Movement since the previous event of this pointer.
    math::Vector2 delta;
    // Wheel movement of a scroll event: y > 0 is the wheel turned away from the user (up),
    // x > 0 a tilt (or two-finger swipe) to the right.
    math::Vector2 scrollDelta;
    PointerButton button = PointerButton::Left;
    int pointerId = 0;

    // The topmost raycast result at the press, and at the current position.
    RaycastResult pointerPressRaycast;
    RaycastResult pointerCurrentRaycast;
    // The object that took the press (pointer down or click handler), the one under the press,
    // and the one that takes the drag events.
    scene::ObjectRef<scene::SceneObject> pointerPress;
    scene::ObjectRef<scene::SceneObject> rawPointerPress;
    scene::ObjectRef<scene::SceneObject> pointerDrag;

    bool isDragging = false;
    // A press still counts as a click until a drag begins.
    bool isEligibleForClick = false;
    // An initialize-potential-drag handler may clear this to drag without a threshold (sliders).
    bool isUsingDragThreshold = true;

    // The camera of the canvas that took the press (null for a canvas without one).
    CanvasCamera* PressEventCamera() const;
    // The camera of the canvas under the pointer now.
    CanvasCamera* EnterEventCamera() const;
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace engine::ui
