/*
 * Converts pointer, wheel and pinch input to view coordinates, feeds it to _zoom and places the
 * picture from the result. The input handlers change _zoom or _swipeShift and then call Apply,
 * which alone writes the picture's size and position. RefreshSizes runs in each LateUpdate and
 * when the rectangle changes, so that _zoom works with the current view and picture sizes.
 */
#include "widgets/zoomable_picture.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/math/affine2.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/sdl_input.h"

namespace widgets {

using engine::math::Vector2;

void ZoomablePicture::SetPictureImage(engine::ui::Image* picture) {
    _picture = picture;
    if (picture != nullptr) {
        engine::scene::RectTransform& rect = picture->Transform();
        // With the anchors together at the centre, the size delta is the picture's whole size and
        // the anchored position its offset from the view's centre, as Apply assumes.
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        picture->SetIsRaycastTarget(false);
        picture->SetIsPreserveAspect(false);
    }
    Apply();
}

void ZoomablePicture::SetSprite(engine::render::SpritePtr sprite, bool isSamePicture) {
    _pictureSize = sprite != nullptr ? Vector2(sprite->Width(), sprite->Height()) : Vector2();
    if (!isSamePicture) {
        _zoom.Reset();
        _swipeShift = 0;
    }
    if (engine::ui::Image* picture = _picture.Get()) {
        picture->SetSprite(std::move(sprite));
        picture->Object().SetActive(picture->Sprite() != nullptr);
    }
    RefreshSizes();
}

void ZoomablePicture::ZoomAtScreenPoint(Vector2 screenPoint, float factor) {
    Vector2 point = ToView(screenPoint);
    if (!IsInsideView(point)) {
        point = {};
    }
    _zoom.ZoomAround(point, factor);
    Apply();
}

void ZoomablePicture::ResetZoom() {
    _zoom.Reset();
    _swipeShift = 0;
    Apply();
}

void ZoomablePicture::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    // Chosen once for the whole drag, so it does not switch between swiping and panning midway
    // unless a pinch intervenes.
    _isSwiping = !_zoom.IsZoomed();
    // From the press: the picture follows the finger from where it went down.
    _dragLast = ToView(eventData.pressPosition);
}

void ZoomablePicture::OnDrag(engine::ui::PointerEventData& eventData) {
    const Vector2 now = ToView(eventData.position);
    const Vector2 delta = now - _dragLast;
    _dragLast = now;
    if (_isSwiping) {
        _swipeShift += delta.x;
    } else {
        _zoom.Pan(delta);
    }
    Apply();
}

void ZoomablePicture::OnEndDrag(engine::ui::PointerEventData& /*eventData*/) {
    if (!_isSwiping) {
        return;
    }
    _isSwiping = false;
    const float shift = _swipeShift;
    // Cleared and applied before OnSwipe is raised, so its handlers find the picture back in place
    // and can set another sprite.
    _swipeShift = 0;
    Apply();
    const float width = Transform().Rect().width;
    // In a view 400 wide the limit is 60: a shift of -80 raises 1, 80 raises -1, and 50 raises
    // nothing.
    if (width > 0 && std::abs(shift) > width * SwipeFraction) {
        OnSwipe.Raise(shift < 0 ? 1 : -1);
    }
}

void ZoomablePicture::OnPointerClick(engine::ui::PointerEventData& eventData) {
    const double now = engine::core::Clock::Instance().UnscaledTime();
    const bool isDouble =
        _lastTapTime >= 0 && now - _lastTapTime <= DoubleTapSeconds &&
        Vector2::Distance(eventData.position, _lastTapPosition) <= DoubleTapDistance;
    // A tap too late or too far from the last one counts as the first of a new pair.
    if (!isDouble) {
        _lastTapTime = now;
        _lastTapPosition = eventData.position;
        return;
    }
    // Forgets the pair, so a quick third tap starts over instead of zooming again.
    _lastTapTime = -1;
    _zoom.DoubleTap(ToView(eventData.position));
    Apply();
}

void ZoomablePicture::OnScroll(engine::ui::PointerEventData& eventData) {
    const float notches = eventData.scrollDelta.y / engine::ui::SdlInput::kWheelNotchDelta;
    if (notches == 0) {
        return;
    }
    // Notches are the exponent, so equal steps in and out cancel: 2 notches give 1.5625, and -2
    // give 0.64.
    ZoomAtScreenPoint(eventData.position, std::pow(StepZoom, notches));
}

void ZoomablePicture::OnPinch(engine::ui::PinchEventData& eventData) {
    // Ends a swipe in progress: further OnDrag calls pan, and OnEndDrag returns before it can
    // raise OnSwipe.
    _isSwiping = false;
    _swipeShift = 0;
    _zoom.Pinch(ToView(eventData.previousCentre), ToView(eventData.centre), eventData.scale);
    Apply();
}

void ZoomablePicture::LateUpdate() {
    RefreshSizes();
}

void ZoomablePicture::OnRectTransformDimensionsChange() {
    RefreshSizes();
}

Vector2 ZoomablePicture::ToView(Vector2 screenPoint) const {
    const engine::math::Affine2 toWorld = Transform().LocalToWorld();
    // A view scaled to zero has no inverse, so the point falls back to the view's centre.
    if (toWorld.Determinant() == 0) {
        return {};
    }
    // Local coordinates start at the pivot; subtracting the rectangle's centre makes the result
    // the same for whatever pivot the view has.
    return toWorld.Inverse().Apply(screenPoint) - Transform().Rect().Center();
}

bool ZoomablePicture::IsInsideView(Vector2 viewPoint) const {
    const Vector2 half = Transform().Rect().Size() * 0.5f;
    return std::abs(viewPoint.x) <= half.x && std::abs(viewPoint.y) <= half.y;
}

// Cheap enough for every frame; only a real change reaches the picture's setters.
void ZoomablePicture::RefreshSizes() {
    _zoom.SetSizes(Transform().Rect().Size(), _pictureSize);
    Apply();
}

void ZoomablePicture::Apply() {
    engine::ui::Image* picture = _picture.Get();
    if (picture == nullptr) {
        return;
    }
    engine::scene::RectTransform& rect = picture->Transform();
    const Vector2 size = _zoom.ShownSize();
    const Vector2 position = _zoom.Offset() + Vector2(_swipeShift, 0);
    if (rect.SizeDelta() != size) {
        rect.SetSizeDelta(size);
    }
    if (rect.AnchoredPosition() != position) {
        rect.SetAnchoredPosition(position);
    }
}

}  // namespace widgets
