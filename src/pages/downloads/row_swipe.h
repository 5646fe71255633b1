#pragma once

#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/scroll_rect.h"

namespace pages::downloads {

// A row of a vertical list that a sideways swipe to the left asks to delete: the row follows
// the finger while it moves sideways and comes back when released; a swipe longer than
// SwipeShare of the row's width raises OnSwipedAway. A drag that starts up or down scrolls the
// list around the row instead, as a drag beside it does.
class RowSwipe : public engine::scene::Component,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    static constexpr float SwipeShare = 0.35f;
    // Screen pixels of travel before the drag's direction is decided.
    static constexpr float MinTravel = 10;

    engine::core::Event<> OnSwipedAway;

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    enum class Direction : uint8_t { Undecided, Sideways, List };

    float PixelsPerUnit() const;
    void Follow(float travelX);

    Direction _direction = Direction::Undecided;
    bool _isListDragBegun = false;
    engine::scene::ObjectRef<engine::ui::ScrollRect> _list;
    engine::math::Vector2 _restPosition;
};

}  // namespace pages::downloads
