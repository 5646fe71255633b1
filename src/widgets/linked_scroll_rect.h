#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/scroll_rect.h"
#include "widgets/now_scroll_rect_dragging.h"

namespace widgets {

// For a scroll view nested in another one: each gesture belongs to one of them, decided by the
// finger's travel from the press (screen pixels) once it reaches minMagnitudeToDrag along one
// axis, the own scroll axis tested first (a diagonal start belongs to the nested view):
//
//   Undetected  neither view moves: the own content is put back where the gesture began;
//   This        the own scroll view scrolls and nothing else happens;
//   Linked      the own content is held still and the gesture goes to the enclosing scroll
//               view (its begin-drag on the first drag event after the decision).
//
// The engine delivers each drag event to the scroll view on this object before this component,
// so putting the content back undoes what the own scroll view did with the same event.
class LinkedScrollRect : public engine::scene::Component,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler {
public:
    float minMagnitudeToDrag = 10;

    engine::ui::ScrollRect* ScrollRect() const { return _scrollRect.Get(); }
    // The nearest scroll view among the ancestors (null when there is none).
    engine::ui::ScrollRect* LinkedScrollRectView() const { return _linkedScrollRect.Get(); }
    NowScrollRectDragging NowDragging() const { return _nowDragging; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    // Finds the two scroll views if they are not known yet (the object may have been placed
    // under its enclosing view after it was created).
    void FindScrollRects();
    void PassToLinked(engine::ui::PointerEventData& eventData);
    void Detect(engine::math::Vector2 travel);

    engine::scene::ObjectRef<engine::ui::ScrollRect> _scrollRect;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _linkedScrollRect;
    engine::math::Vector2 _onBeginDragContentAnchoredPosition;
    NowScrollRectDragging _nowDragging = NowScrollRectDragging::Undetected;
    bool _isLinkedOnBeginDragCalled = false;
};

}  // namespace widgets
