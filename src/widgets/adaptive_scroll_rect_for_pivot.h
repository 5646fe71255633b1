#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/scroll_rect.h"

namespace widgets {

// A scroll view whose content's pivot may be moved at any time (a recycling list moves it to the
// edge opposite the end it changes), also in the middle of a drag or a glide, without the
// content jumping. Moving the pivot with the edges kept in place changes the anchored position
// by Δpivot × size; the drag and the inertia must not read that as movement:
//
//   drag event   pivot changed since the last drag event → the drag-start position is re-based
//                by the jump, so the drag goes on from where the content stands;
//   late update  pivot changed since the last late update → the previous-frame data is taken
//                afresh before the scroll view's own late update, so no velocity comes of it.
//
// The pivot counts as changed when the squared distance between the recorded and the current
// pivot is not below 9.99999944e-11 (1e-5 on the distance).
class AdaptiveScrollRectForPivot : public engine::ui::ScrollRect {
public:
    static constexpr float kPivotChangeSqrTolerance = 9.99999944e-11f;

    // True from drag begin to drag end.
    bool IsDragging() const { return _isDragging; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    static bool IsPivotChanged(engine::math::Vector2 recorded, engine::math::Vector2 current);
    engine::math::Vector2 ContentPivot() const;
    engine::math::Vector2 ContentPosition() const;

    engine::math::Vector2 _preventPivotForDrag;
    engine::math::Vector2 _startContentPosition;
    engine::math::Vector2 _contentPositionInPreventFrame;
    engine::math::Vector2 _preventPivotForUpdate;
    bool _isDragging = false;
};

}  // namespace widgets
