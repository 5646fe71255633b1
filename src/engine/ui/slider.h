#pragma once

#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_initialize_potential_drag_handler.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue() and MaxValue() (0..1 by default) shown by a fill rectangle
// (anchored from the start to the value) and a handle (anchored at the value). A press on the
// slider jumps the value there; dragging moves it without a drag threshold.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float Value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers on); fires only on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool IsWholeNumbers() const { return _isWholeNumbers; }
    void SetIsWholeNumbers(bool isWholeNumbers);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    core::Event<float>& OnValueChanged() { return _onValueChanged; }

    // The fill's and the handle's objects (their parents are the areas they move in).
    void SetFillRect(scene::SceneObject* fill);
    void SetHandleRect(scene::SceneObject* handle);
    scene::SceneObject* FillRect() const { return _fill.Get(); }
    scene::SceneObject* HandleRect() const { return _handle.Get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool isNotifying);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& eventData);
    int Axis() const;
    bool IsReversed() const;

    float _value = 0;
    float _minValue = 0;
    float _maxValue = 1;
    bool _isWholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    scene::ObjectRef<scene::SceneObject> _fill;
    scene::ObjectRef<scene::SceneObject> _handle;
    // Where inside the handle the press landed, so the handle does not jump under the finger.
    math::Vector2 _offset;
    core::Event<float> _onValueChanged;
};

}  // namespace engine::ui
