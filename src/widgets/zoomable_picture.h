#pragma once

#include "engine/core/event.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/i_pinch_handler.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/i_scroll_handler.h"
#include "engine/ui/image.h"
#include "widgets/picture_zoom.h"

namespace widgets {

// A picture that the user zooms and pans inside this object's rectangle (the view): two
// fingers pinch around their centre, the wheel (or ZoomAtPointer, for + and −) zooms around the
// pointer, a double tap zooms DoubleTapZoom around the tap and back, a drag pans while zoomed.
// Not zoomed, a sideways drag is a swipe: the picture follows the finger and, let go past
// SwipeFraction of the view's width, OnSwipe says which way (+1: the next picture, the finger
// went left). The view needs a raycast target graphic; the picture is a child Image that this
// component sizes and places (anchored at the view's centre).
class ZoomablePicture : public engine::scene::Component,
                        public engine::ui::IBeginDragHandler,
                        public engine::ui::IDragHandler,
                        public engine::ui::IEndDragHandler,
                        public engine::ui::IPointerClickHandler,
                        public engine::ui::IScrollHandler,
                        public engine::ui::IPinchHandler {
public:
    static constexpr float SwipeFraction = 0.15f;
    // Two taps this close in real time and in screen pixels make a double tap.
    static constexpr double DoubleTapSeconds = 0.35;
    static constexpr float DoubleTapDistance = 60;
    // One wheel notch (or one + or −) zooms by this factor.
    static constexpr float StepZoom = 1.25f;

    // +1 the next picture, −1 the previous.
    engine::core::Event<int> OnSwipe;

    void SetPictureImage(engine::ui::Image* picture);
    engine::ui::Image* PictureImage() const { return _picture.Get(); }

    // A different picture starts fitted; isSamePicture keeps the zoom (a sharper copy of the
    // one shown). Null shows nothing.
    void SetSprite(engine::render::SpritePtr sprite, bool isSamePicture = false);
    // Zooms by factor around a screen point (around the view's centre when the point lies
    // outside the view).
    void ZoomAtScreenPoint(engine::math::Vector2 screenPoint, float factor);
    void ResetZoom();

    const PictureZoom& Zoom() const { return _zoom; }

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnScroll(engine::ui::PointerEventData& eventData) override;
    void OnPinch(engine::ui::PinchEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override;

private:
    // A screen point in view units from the view's centre.
    engine::math::Vector2 ToView(engine::math::Vector2 screenPoint) const;
    bool IsInsideView(engine::math::Vector2 viewPoint) const;
    void RefreshSizes();
    void Apply();

    engine::scene::ObjectRef<engine::ui::Image> _picture;
    PictureZoom _zoom;
    engine::math::Vector2 _pictureSize;
    // A swipe's sideways shift while the finger is down.
    float _swipeShift = 0;
    bool _isSwiping = false;
    engine::math::Vector2 _dragLast;
    double _lastTapTime = -1;
    engine::math::Vector2 _lastTapPosition;
};

}  // namespace widgets
