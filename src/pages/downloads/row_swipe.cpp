/*
 * Sorts each drag on a row into a sideways swipe, which moves the row, or a list drag, which is
 * handed on to the surrounding ScrollRect. The choice is made once in OnDrag and holds until
 * OnEndDrag.
 */
#include "pages/downloads/row_swipe.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"

namespace pages::downloads {

using engine::ui::PointerEventData;

// Falls back to 1 without a canvas or a positive scale, so the divisions by it are never by zero.
float RowSwipe::PixelsPerUnit() const {
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(Object());
    return canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
}

void RowSwipe::OnBeginDrag(PointerEventData& /*eventData*/) {
    engine::scene::SceneObject* parent = Object().Parent();
    _list = parent != nullptr ? parent->GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
    _direction = Direction::Undecided;
    _isListDragBegun = false;
    _restPosition = Object().Transform().AnchoredPosition();
}

void RowSwipe::OnDrag(PointerEventData& eventData) {
    const engine::math::Vector2 travel = eventData.position - eventData.pressPosition;
    if (_direction == Direction::Undecided) {
        // Travel of (12, 5) goes sideways, (12, 12) goes to the list because a tie is not
        // sideways, and (6, 8) stays undecided.
        if (std::fabs(travel.x) >= MinTravel && std::fabs(travel.x) > std::fabs(travel.y)) {
            _direction = Direction::Sideways;
        } else if (std::fabs(travel.y) >= MinTravel) {
            _direction = Direction::List;
        }
    }
    if (_direction == Direction::Sideways) {
        Follow(travel.x);
    } else if (_direction == Direction::List) {
        if (engine::ui::ScrollRect* list = _list.Get()) {
            // The list gets its begin call late, once the direction is known, and before its first
            // drag call.
            if (!_isListDragBegun) {
                list->OnBeginDrag(eventData);
                _isListDragBegun = true;
            }
            list->OnDrag(eventData);
        }
    }
}

// Only to the left, and never past the row's own width.
void RowSwipe::Follow(float travelX) {
    const float width = Object().Transform().Rect().width;
    // At scale 2, a travel of -300 pixels moves the row 150 units left; any travel to the right
    // gives 0.
    const float units = std::clamp(travelX / PixelsPerUnit(), -width, 0.0f);
    Object().Transform().SetAnchoredPosition({_restPosition.x + units, _restPosition.y});
}

void RowSwipe::OnEndDrag(PointerEventData& eventData) {
    const Direction direction = _direction;
    _direction = Direction::Undecided;
    if (direction == Direction::List) {
        if (engine::ui::ScrollRect* list = _list.Get(); list != nullptr && _isListDragBegun) {
            list->OnEndDrag(eventData);
        }
        _isListDragBegun = false;
        return;
    }
    if (direction != Direction::Sideways) {
        return;
    }
    // Put back before the event, so listeners find the row at rest.
    Object().Transform().SetAnchoredPosition(_restPosition);
    const float travelUnits = (eventData.position.x - eventData.pressPosition.x) / PixelsPerUnit();
    // A row 900 units wide needs 315 units to the left, which is 630 pixels at scale 2.
    if (-travelUnits >= SwipeShare * Object().Transform().Rect().width) {
        OnSwipedAway.Raise();
    }
}

void RowSwipe::OnDestroy() {
    OnSwipedAway.RemoveAll();
}

}  // namespace pages::downloads
