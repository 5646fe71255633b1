/*
 * Finds the camera for a pointer event through the canvas in the press or current raycast result,
 * giving null when there is no live canvas.
 */
#include "engine/ui/pointer_event_data.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

namespace {

CanvasCamera* CameraOf(const RaycastResult& result) {
    Canvas* canvas = result.canvas.Get();
    return canvas != nullptr ? canvas->WorldCamera() : nullptr;
}

}  // namespace

CanvasCamera* PointerEventData::PressEventCamera() const {
    return CameraOf(pointerPressRaycast);
}

CanvasCamera* PointerEventData::EnterEventCamera() const {
    return CameraOf(pointerCurrentRaycast);
}

}  // namespace engine::ui
