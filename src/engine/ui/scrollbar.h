#pragma once

#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_initialize_potential_drag_handler.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A handle that covers Size() of its track and stands at Value() (0..1) along it. A scroll
// view listens to it: a vertical bar's 1 is the top of the content, a horizontal bar's 0 its
// left. Dragging the handle moves the value; a press on the track beside it pages one handle
// length towards the press.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    float Value() const { return _value; }
    // Clamped to 0..1 (and to the steps when there are any); fires only on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return _size; }
    // Clamped to 0..1.
    void SetSize(float size);
    // 0 means continuous; otherwise the value snaps to that many evenly spaced stops.
    int NumberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);
    ScrollbarDirection Direction() const { return _direction; }
    void SetDirection(ScrollbarDirection direction);
    core::Event<float>& OnValueChanged() { return _onValueChanged; }

    // The handle's object; its parent is the track it moves in.
    void SetHandleRect(scene::SceneObject* handle);
    scene::SceneObject* HandleRect() const { return _handle.Get(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool isNotifying);
    float ClampValue(float value) const;
    void UpdateVisuals();
    int Axis() const;
    bool IsReversed() const;

    float _value = 0;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    ScrollbarDirection _direction = ScrollbarDirection::LeftToRight;
    scene::ObjectRef<scene::SceneObject> _handle;
    math::Vector2 _offset;
    bool _isDraggingHandle = false;
    core::Event<float> _onValueChanged;
};

}  // namespace engine::ui
