#pragma once

#include "engine/core/event.h"
#include "engine/core/event_subscription.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/i_initialize_potential_drag_handler.h"
#include "engine/ui/i_scroll_handler.h"

namespace engine::ui {

class Scrollbar;

enum class MovementType {
    Unrestricted,  // the content may be moved anywhere
    Elastic,       // past an end it resists, and springs back when let go
    Clamped,       // it stops at the ends
};

// A scroll view: moves its content's anchored position inside a viewport (the rectangle
// that clips it, usually with a RectMask) by drag, by wheel, by scrollbars and by code.
//
// Drag (pointer positions converted into the viewport's local space):
//   begin-drag  records the pointer's position and the content's drag-start position;
//   drag        content = drag-start position + pointer movement since begin, then past an
//               end the overshoot o becomes (1 − 1 / (|o| × 0.55 / view + 1)) × view;
//   end-drag    lets go; the late update takes over.
// Late update (unscaled time dt), per axis:
//   out of bounds and Elastic, not dragging: SmoothDamp towards the bound with smooth time
//                          `elasticity` (speed below 1 unit/s counts as stopped);
//   else with inertia:     velocity × decelerationRate^dt, zero below 1 unit/s, moves content;
//   while dragging:        velocity = lerp(velocity, movement / dt, dt × 10);
//   then, when the content or either bounds moved since the previous-frame data: scrollbars
//   follow, OnValueChanged fires with NormalizedPosition(), and the previous-frame data is
//   refreshed (UpdatePrevData).
// Subclasses and sibling components on the same object may read and replace the drag-start
// position, refresh the previous-frame data, and call another scroll view's OnBeginDrag /
// OnDrag / OnEndDrag with the event they got.
class ScrollRect : public scene::Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // ---- set-up ----
    scene::RectTransform* Content() const;
    void SetContent(scene::SceneObject* content);
    // The clipping rectangle; the scroll view's own rectangle when none is set.
    scene::RectTransform& Viewport() const;
    void SetViewport(scene::SceneObject* viewport);
    bool IsHorizontal() const { return _isHorizontal; }
    void SetIsHorizontal(bool isHorizontal) { _isHorizontal = isHorizontal; }
    bool IsVertical() const { return _isVertical; }
    void SetIsVertical(bool isVertical) { _isVertical = isVertical; }
    ui::MovementType MovementType() const { return _movementType; }
    void SetMovementType(ui::MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float smoothTime) { _elasticity = smoothTime; }
    bool IsInertia() const { return _isInertia; }
    void SetIsInertia(bool isInertia) { _isInertia = isInertia; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }
    Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    // ---- state ----
    // (0, 0) = left and bottom ends, (1, 1) = right and top ends, per axis
    // (viewport min − content min) ÷ (content size − viewport size).
    math::Vector2 NormalizedPosition();
    void SetNormalizedPosition(math::Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    math::Vector2 Velocity() const { return _velocity; }
    void SetVelocity(math::Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _isDragging; }
    core::Event<math::Vector2>& OnValueChanged() { return _onValueChanged; }

    // The content's anchored position at drag start (drag = this + pointer movement).
    math::Vector2 ContentStartPosition() const { return _contentStartPosition; }
    void SetContentStartPosition(math::Vector2 position) { _contentStartPosition = position; }
    // The content position and the bounds as the last late update left them.
    math::Vector2 PrevPosition() const { return _prevPosition; }
    const math::Rect& PrevContentBounds() const { return _prevContentBounds; }
    const math::Rect& PrevViewBounds() const { return _prevViewBounds; }
    // Takes the current content position and bounds as the previous-frame data, so a jump
    // made by code (a pivot move) is not read as movement.
    void UpdatePrevData();
    // The content's and the viewport's bounds in the viewport's local space.
    const math::Rect& ContentBounds() const { return _contentBounds; }
    const math::Rect& ViewBounds() const { return _viewBounds; }
    // Recomputes both bounds from the current rectangles.
    void UpdateBounds();

    // ---- event handling (callable from outside with another view's event) ----
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    // The rubber band: how far content dragged `overStretching` past an end actually goes.
    static float RubberDelta(float overStretching, float viewSize);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Moves the content (only along enabled axes); updates the bounds when it moved.
    virtual void SetContentAnchoredPosition(math::Vector2 position);
    // How far the content must move so that it no longer leaves the viewport after moving by
    // delta (zero along an axis that is within bounds).
    math::Vector2 CalculateOffset(math::Vector2 delta) const;
    // Scrollbars show the current position and visible share.
    void UpdateScrollbars(math::Vector2 offset);
    bool IsActiveWithContent() const;

private:
    void SetNormalizedPositionOnAxis(float value, int axis);
    // The pointer in the viewport's local space; false when the viewport is collapsed.
    bool ScreenToViewport(math::Vector2 screen, math::Vector2& local) const;
    math::Rect ComputeContentBounds() const;
    void EnsureLayoutHasRebuilt();
    void OnScrollbarChanged(int axis, float value);

    scene::ObjectRef<scene::SceneObject> _content;
    scene::ObjectRef<scene::SceneObject> _viewport;
    bool _isHorizontal = true;
    bool _isVertical = true;
    ui::MovementType _movementType = ui::MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _isInertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;
    scene::ObjectRef<Scrollbar> _horizontalScrollbar;
    scene::ObjectRef<Scrollbar> _verticalScrollbar;
    core::EventSubscription _horizontalScrollbarSubscription;
    core::EventSubscription _verticalScrollbarSubscription;

    math::Vector2 _pointerStartLocalCursor;
    math::Vector2 _contentStartPosition;
    math::Rect _viewBounds;
    math::Rect _contentBounds;
    math::Vector2 _velocity;
    bool _isDragging = false;
    bool _isScrolling = false;
    bool _hasRebuiltLayout = false;
    math::Vector2 _prevPosition;
    math::Rect _prevContentBounds;
    math::Rect _prevViewBounds;
    core::Event<math::Vector2> _onValueChanged;
};

}  // namespace engine::ui
