/*
 * Shares one drag between a nested scroll view and the one enclosing it. OnBeginDrag records where
 * the own content stands and clears the decision, OnDrag keeps putting the content back until
 * Detect picks an owner, and OnEndDrag resets the state for the next gesture. PassToLinked
 * forwards drag events once the enclosing view has been chosen.
 */
#include "widgets/linked_scroll_rect.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_event_data.h"

namespace widgets {

using engine::math::Vector2;
using engine::ui::PointerEventData;

void LinkedScrollRect::Awake() {
    FindScrollRects();
}

void LinkedScrollRect::FindScrollRects() {
    if (!_scrollRect) {
        _scrollRect = Object().GetComponent<engine::ui::ScrollRect>();
    }
    if (!_linkedScrollRect) {
        // Starting at the parent keeps the own scroll view out of the search.
        engine::scene::SceneObject* parent = Object().Parent();
        _linkedScrollRect =
            parent != nullptr ? parent->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
    }
}

void LinkedScrollRect::OnBeginDrag(PointerEventData& /*eventData*/) {
    FindScrollRects();
    if (!_linkedScrollRect) {
        engine::core::Log::Error("LinkedScrollRect on '" + Object().Name() +
                                 "' has no enclosing scroll view; gestures stay with its own");
    }
    if (const engine::ui::ScrollRect* own = _scrollRect.Get(); own && own->Content()) {
        _onBeginDragContentAnchoredPosition = own->Content()->AnchoredPosition();
    }
    _nowDragging = NowScrollRectDragging::Undetected;
}

void LinkedScrollRect::OnDrag(PointerEventData& eventData) {
    if (_nowDragging == NowScrollRectDragging::This) {
        return;
    }
    engine::ui::ScrollRect* own = _scrollRect.Get();
    if (own != nullptr && own->Content() != nullptr) {
        // Runs before the decision is taken, so the own view's movement from the deciding event is
        // undone as well; with This it scrolls from the next event on.
        own->Content()->SetAnchoredPosition(_onBeginDragContentAnchoredPosition);
    }
    if (_nowDragging == NowScrollRectDragging::Linked) {
        PassToLinked(eventData);
        return;
    }
    Detect(eventData.position - eventData.pressPosition);
}

void LinkedScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (_nowDragging == NowScrollRectDragging::Linked) {
        if (engine::ui::ScrollRect* linked = _linkedScrollRect.Get()) {
            linked->OnEndDrag(eventData);
        }
    }
    _isLinkedOnBeginDragCalled = false;
    _nowDragging = NowScrollRectDragging::Undetected;
}

void LinkedScrollRect::PassToLinked(PointerEventData& eventData) {
    engine::ui::ScrollRect* linked = _linkedScrollRect.Get();
    if (linked == nullptr) {
        return;
    }
    // The enclosing view gets one begin-drag per gesture, ahead of its first drag event.
    if (!_isLinkedOnBeginDragCalled) {
        linked->OnBeginDrag(eventData);
        _isLinkedOnBeginDragCalled = true;
    }
    linked->OnDrag(eventData);
}

// A view without an enclosing one keeps every gesture: the cross axis then assigns nothing.
void LinkedScrollRect::Detect(Vector2 travel) {
    const engine::ui::ScrollRect* own = _scrollRect.Get();
    const int ownAxis = own != nullptr && own->IsHorizontal() ? 0 : 1;
    const int crossAxis = 1 - ownAxis;
    // For a vertical view with a threshold of 10, travel (14, 11) gives This because the own axis
    // is tested first, (14, 4) gives Linked, and (6, 4) waits for more travel.
    if (std::fabs(travel[ownAxis]) >= minMagnitudeToDrag) {
        _nowDragging = NowScrollRectDragging::This;
    } else if (std::fabs(travel[crossAxis]) >= minMagnitudeToDrag && _linkedScrollRect) {
        _nowDragging = NowScrollRectDragging::Linked;
    }
}

}  // namespace widgets
