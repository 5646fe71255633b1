/*
 * Turns pointer input and code calls into one value between 0 and 1 and shows it by moving the
 * handle's anchors along its track. Presses, drags and setters meet in Set, which clamps, stores,
 * redraws and then may notify. The handle's position is derived from the value and size, so a
 * change to value, size, direction or handle object ends in UpdateVisuals. A drag relies on
 * OnBeginDrag having recorded the grab offset first.
 */
#include "engine/ui/scrollbar.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

using math::Mathf;
using math::Vector2;

void Scrollbar::SetValue(float value) {
    Set(value, true);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::SetSize(float size) {
    const float clamped = Mathf::Clamp01(size);
    if (clamped == _size) {
        return;
    }
    _size = clamped;
    UpdateVisuals();
}

// The current value is snapped again at once, and listeners hear of it if that moves it: with 3
// steps, 0.4 becomes 0.5.
void Scrollbar::SetNumberOfSteps(int steps) {
    _numberOfSteps = steps > 0 ? steps : 0;
    Set(_value, true);
}

void Scrollbar::SetDirection(ScrollbarDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(scene::SceneObject* handle) {
    _handle = handle;
    UpdateVisuals();
}

// A press on the track beside the handle pages one handle length towards the press.
void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    scene::SceneObject* handle = _handle.Get();
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy() ||
        handle == nullptr || handle->Parent() == nullptr) {
        return;
    }
    const scene::RectTransform& handleRect = handle->Transform();
    // A press on the handle itself must not page, since it may be the start of a drag.
    if (handleRect.Rect().Contains(handleRect.InverseTransformPoint(eventData.position))) {
        return;
    }
    const scene::RectTransform& track = handle->Parent()->Transform();
    const int axis = Axis();
    const float press = track.InverseTransformPoint(eventData.position)[axis];
    const auto corners = handleRect.WorldCorners();
    const float handleMin = track.InverseTransformPoint(corners[0])[axis];
    const float handleMax = track.InverseTransformPoint(corners[2])[axis];
    float step = press < std::min(handleMin, handleMax) ? -_size : _size;
    // The step was chosen along the track's coordinates, while a reversed bar's value grows the
    // other way. With size 0.2 and value 0.5, a press beyond the handle's right edge asks for 0.7
    // left to right, but 0.3 right to left.
    if (IsReversed()) {
        step = -step;
    }
    SetValue(_value + step);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    _isDraggingHandle = false;
    scene::SceneObject* handle = _handle.Get();
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy() ||
        handle == nullptr) {
        return;
    }
    _offset = {};
    const scene::RectTransform& rect = handle->Transform();
    const Vector2 local = rect.InverseTransformPoint(eventData.pressPosition);
    // Keeping the grab point's distance from the centre stops the handle from jumping under the
    // pointer. A press outside the handle leaves a zero offset, so the handle centres on the
    // pointer.
    if (rect.Rect().Contains(local)) {
        _offset = local - rect.Rect().Center();
    }
    _isDraggingHandle = true;
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    scene::SceneObject* handle = _handle.Get();
    if (!_isDraggingHandle || eventData.button != PointerButton::Left ||
        !IsInteractableInHierarchy() || handle == nullptr || handle->Parent() == nullptr) {
        return;
    }
    const int axis = Axis();
    const scene::RectTransform& track = handle->Parent()->Transform();
    const scene::RectTransform& handleRect = handle->Transform();
    const math::Rect trackRect = track.Rect();
    const Vector2 local = track.InverseTransformPoint(eventData.position);
    // Subtracting the rectangle's minimum measures from the track's low corner, wherever its pivot
    // lies.
    const Vector2 centre = local - _offset - trackRect.Min();
    // The handle's anchor area: its own size without what its size delta adds.
    const Vector2 corner = centre - (handleRect.Rect().Size() - handleRect.SizeDelta()) * 0.5f;
    // A handle of size 1 has no room to travel, and the check below also prevents a division by
    // zero.
    const float remaining = trackRect.Size()[axis] * (1 - _size);
    if (remaining <= 0) {
        return;
    }
    // On a track 200 long with size 0.2, 160 remain; a corner at 40 gives 0.25, or 0.75 when
    // reversed.
    const float fraction = Mathf::Clamp01(corner[axis] / remaining);
    SetValue(IsReversed() ? 1 - fraction : fraction);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.isUsingDragThreshold = false;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool isNotifying) {
    const float clamped = ClampValue(value);
    // An unchanged value ends here, so a listener that writes the same value back does not set off
    // another round of events.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    UpdateVisuals();
    if (isNotifying) {
        _onValueChanged.Raise(_value);
    }
}

float Scrollbar::ClampValue(float value) const {
    float clamped = Mathf::Clamp01(value);
    // N stops have N − 1 gaps: with 5 steps, 0.3 × 4 = 1.2 rounds to 1 and gives 0.25. A count of
    // 1 is treated as continuous, which avoids dividing by zero.
    if (_numberOfSteps > 1) {
        const float steps = static_cast<float>(_numberOfSteps - 1);
        clamped = std::round(clamped * steps) / steps;
    }
    return clamped;
}

void Scrollbar::UpdateVisuals() {
    scene::SceneObject* handle = _handle.Get();
    if (handle == nullptr) {
        return;
    }
    const int axis = Axis();
    // The value spans just the track left free by the handle, so the anchors stay within 0..1.
    // Value 0.25 with size 0.2 moves it 0.2: anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float movement = Mathf::Clamp01(_value) * (1 - _size);
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    if (IsReversed()) {
        anchorMin[axis] = 1 - movement - _size;
        anchorMax[axis] = 1 - movement;
    } else {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + _size;
    }
    handle->Transform().SetAnchors(anchorMin, anchorMax);
}

int Scrollbar::Axis() const {
    return _direction == ScrollbarDirection::LeftToRight ||
                   _direction == ScrollbarDirection::RightToLeft
               ? 0
               : 1;
}

bool Scrollbar::IsReversed() const {
    return _direction == ScrollbarDirection::RightToLeft ||
           _direction == ScrollbarDirection::TopToBottom;
}

}  // namespace engine::ui
