#include "widgets/adaptive_scroll_rect_for_pivot.h"

namespace widgets {

using engine::math::Vector2;
using engine::ui::PointerEventData;

void AdaptiveScrollRectForPivot::Awake() {
    ScrollRect::Awake();
    _preventPivotForUpdate = ContentPivot();
}

void AdaptiveScrollRectForPivot::OnBeginDrag(PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    _isDragging = true;
    _preventPivotForDrag = ContentPivot();
    _startContentPosition = ContentPosition();
    _contentPositionInPreventFrame = _startContentPosition;
}

// The position is recorded after the scroll view applied the event: the difference to the next
// event's position is then the pivot's jump alone, and the content goes on exactly under the
// finger. (Recorded before, the re-based start would also carry the last event's movement, and
// the content would run ahead of the finger by that much at every pivot flip.)
void AdaptiveScrollRectForPivot::OnDrag(PointerEventData& eventData) {
    const Vector2 pivot = ContentPivot();
    if (IsPivotChanged(_preventPivotForDrag, pivot)) {
        _preventPivotForDrag = pivot;
        _startContentPosition =
            _startContentPosition - _contentPositionInPreventFrame + ContentPosition();
        SetContentStartPosition(_startContentPosition);
    }
    ScrollRect::OnDrag(eventData);
    _contentPositionInPreventFrame = ContentPosition();
}

void AdaptiveScrollRectForPivot::OnEndDrag(PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    _isDragging = false;
}

void AdaptiveScrollRectForPivot::LateUpdate() {
    const Vector2 pivot = ContentPivot();
    if (IsPivotChanged(_preventPivotForUpdate, pivot)) {
        UpdatePrevData();
        _preventPivotForUpdate = pivot;
    }
    ScrollRect::LateUpdate();
}

bool AdaptiveScrollRectForPivot::IsPivotChanged(Vector2 recorded, Vector2 current) {
    return (recorded - current).SqrMagnitude() >= kPivotChangeSqrTolerance;
}

Vector2 AdaptiveScrollRectForPivot::ContentPivot() const {
    const engine::scene::RectTransform* content = Content();
    return content != nullptr ? content->Pivot() : Vector2();
}

Vector2 AdaptiveScrollRectForPivot::ContentPosition() const {
    const engine::scene::RectTransform* content = Content();
    return content != nullptr ? content->AnchoredPosition() : Vector2();
}

}  // namespace widgets
