#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/event_subscription.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/scroll_rect.h"

namespace widgets {

// Turns the scroll view on its object into a paging gallery: after each drag the content glides
// to the previous or next child, so that one child rests centred in the view.
//
// The content is anchored at the view's top-left corner and its children hang from the
// content's top-left corner (a horizontal layout group puts them there); the content position
// that centres a child at (x, y) is then (w × 0.5 − x, −h × 0.5 − y) for a view of size (w, h).
//
// A drag's direction, from the press to the release, picks the step whatever its length: to the
// right (x > 0) or downward (y < 0) the previous child, to the left or upward the next one; at
// either end the glide takes the content back to the end child. The glide covers
// decelerationRate × frame time of the remaining way per frame (real time, as scroll views do)
// and lands exactly on the target once the squared distance left is at most minLerpedMagnitude.
class FixedScrollRect : public engine::scene::Component,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IEndDragHandler {
public:
    float decelerationRate = 10;
    float minLerpedMagnitude = 0.25f;

    // Raised with the new current child whenever it changes (before the glide to it), so that
    // a gallery can fetch the pictures near it.
    engine::core::Event<int> OnNowChildChanged;

    // Finds the view and its scroll view, and follows the content's size changes through the
    // OnRectTransformSizeChangedNotifier on the content. Throws std::logic_error when the
    // object has no scroll view, the scroll view no content, or the content no notifier.
    virtual void Initialize();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    void PreviousImage();
    void NextImage();
    // Makes `page` the current child and glides to it.
    void SetChildWithLerp(int page);
    // Makes `page` the current child and puts the content there at once. Throws
    // std::out_of_range when there is no such child.
    void SetChild(int page);
    // The current child back to the first (the content stays where it is).
    void ToBaseState() { SetNowChild(0); }

    engine::ui::ScrollRect* ScrollRect() const { return _scrollRect.Get(); }
    int NowChild() const { return _nowChild; }
    // For each active child of the content, in child order, the content position centring it.
    const std::vector<engine::math::Vector2>& ChildPositions() const { return _childPositions; }
    bool IsGliding() const { return _needLerp; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetNowChild(int child);
    void UpdateChildPositions();
    std::vector<engine::math::Vector2> GetChildPositions() const;
    int ChildCount() const { return static_cast<int>(_childPositions.size()); }
    void Glide();

    engine::scene::ObjectRef<engine::ui::ScrollRect> _scrollRect;
    std::vector<engine::math::Vector2> _childPositions;
    engine::core::EventSubscription _sizeChangedSubscription;
    bool _needLerp = false;
    bool _isDragging = false;
    int _nowChild = 0;
    bool _isInitialized = false;
};

}  // namespace widgets
