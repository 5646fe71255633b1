/*
 * Turns presses, drags and direct calls into one clamped number and shows it by moving anchors.
 * Pointer input goes to UpdateDrag, which turns the pointer's place inside the moving part's
 * parent into a 0..1 fraction, then through SetNormalizedValue and SetValue to Set, where the
 * number is stored, shown and announced. Setters that change how the number maps to the screen
 * also call UpdateVisuals, because Set returns early when the number stays the same.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

using math::Mathf;
using math::Vector2;

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0;
    }
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, normalized));
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    // A maximum below the minimum collapses the range: SetRange(5, 2) gives 5..5.
    _maxValue = maxValue > minValue ? maxValue : minValue;
    Set(_value, true);
    // Needed even if the value survives the clamp: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetIsWholeNumbers(bool isWholeNumbers) {
    _isWholeNumbers = isWholeNumbers;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(scene::SceneObject* fill) {
    _fill = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(scene::SceneObject* handle) {
    _handle = handle;
    UpdateVisuals();
}

// A press on the handle keeps the handle where it is under the finger; a press elsewhere
// jumps the value to the press.
void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy()) {
        return;
    }
    // Cleared first so that an earlier grab does not shift a press outside the handle.
    _offset = {};
    if (scene::SceneObject* handle = _handle.Get()) {
        const scene::RectTransform& rect = handle->Transform();
        const Vector2 local = rect.InverseTransformPoint(eventData.position);
        if (rect.Rect().Contains(local)) {
            _offset = local - rect.Rect().Center();
            return;
        }
    }
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractableInHierarchy()) {
        return;
    }
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.isUsingDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Set(float value, bool isNotifying) {
    const float clamped = ClampValue(value);
    // Compared after clamping, so SetValue(2) on a 0..1 slider already at 1 raises nothing.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Shown before the raise, so handlers find the value and the anchors already in step.
    UpdateVisuals();
    if (isNotifying) {
        _onValueChanged.Raise(_value);
    }
}

float Slider::ClampValue(float value) const {
    float clamped = Mathf::Clamp(value, _minValue, _maxValue);
    if (_isWholeNumbers) {
        clamped = std::round(clamped);
    }
    return clamped;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    // Measured from the left or bottom edge: 0.25 right to left lies at 0.75, and the fill then
    // spans 0.75..1.
    const float position = IsReversed() ? 1 - NormalizedValue() : NormalizedValue();
    if (scene::SceneObject* fill = _fill.Get()) {
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        if (IsReversed()) {
            anchorMin[axis] = position;
        } else {
            anchorMax[axis] = position;
        }
        fill->Transform().SetAnchors(anchorMin, anchorMax);
    }
    if (scene::SceneObject* handle = _handle.Get()) {
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        // Equal anchors along the axis pin the handle to a point; across it the anchors stay at
        // 0..1.
        anchorMin[axis] = position;
        anchorMax[axis] = position;
        handle->Transform().SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::UpdateDrag(PointerEventData& eventData) {
    scene::SceneObject* moving = _handle ? _handle.Get() : _fill.Get();
    scene::SceneObject* area = moving != nullptr ? moving->Parent() : nullptr;
    if (area == nullptr) {
        return;
    }
    const int axis = Axis();
    const scene::RectTransform& rect = area->Transform();
    const math::Rect bounds = rect.Rect();
    // Guards the division below against an area with no length.
    if (bounds.Size()[axis] <= 0) {
        return;
    }
    // With no offset, local x 50 in an area from -100 to 100 becomes 150, so the fraction is 0.75,
    // or 0.25 when reversed.
    const Vector2 local = rect.InverseTransformPoint(eventData.position) - _offset - bounds.Min();
    const float fraction = Mathf::Clamp01(local[axis] / bounds.Size()[axis]);
    SetNormalizedValue(IsReversed() ? 1 - fraction : fraction);
}

int Slider::Axis() const {
    return _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::IsReversed() const {
    return _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
}

}  // namespace engine::ui
