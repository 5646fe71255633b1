#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/math/mathf.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scrollbar.h"

namespace engine::ui {

using math::Mathf;
using math::Rect;
using math::Vector2;

namespace {

// Below this the content counts as inside its bounds (float noise from the transforms).
constexpr float kBoundsTolerance = 0.001f;
// Speeds below this (units per second) count as stopped.
constexpr float kStopSpeed = 1;

}  // namespace

// ---- set-up ----

scene::RectTransform* ScrollRect::Content() const {
    scene::SceneObject* content = _content.Get();
    return content != nullptr ? &content->Transform() : nullptr;
}

void ScrollRect::SetContent(scene::SceneObject* content) {
    _content = content;
    UpdateBounds();
    // Saved at once so that LateUpdate does not take the swap itself for movement, which would
    // give a running drag a false speed.
    UpdatePrevData();
}

scene::RectTransform& ScrollRect::Viewport() const {
    scene::SceneObject* viewport = _viewport.Get();
    // Without a viewport object the component's own rectangle is the view.
    return viewport != nullptr ? viewport->Transform() : Transform();
}

void ScrollRect::SetViewport(scene::SceneObject* viewport) {
    _viewport = viewport;
    UpdateBounds();
    UpdatePrevData();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // The old subscription ends first, so a replaced bar can no longer move this view. Passing
    // null just detaches.
    _horizontalScrollbarSubscription.Reset();
    _horizontalScrollbar = scrollbar;
    if (scrollbar != nullptr) {
        _horizontalScrollbarSubscription = scrollbar->OnValueChanged().SubscribeScoped(
            [this](float value) { OnScrollbarChanged(0, value); });
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    _verticalScrollbarSubscription.Reset();
    _verticalScrollbar = scrollbar;
    if (scrollbar != nullptr) {
        _verticalScrollbarSubscription = scrollbar->OnValueChanged().SubscribeScoped(
            [this](float value) { OnScrollbarChanged(1, value); });
    }
}

// ---- normalized position ----

Vector2 ScrollRect::NormalizedPosition() {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionOnAxis(position.x, 0);
    SetNormalizedPositionOnAxis(position.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = _contentBounds.width - _viewBounds.width;
    // With nothing hidden there is no range to divide by, so the answer is only which side the
    // content has been pushed to.
    if (hidden <= 0 || Mathf::Approximately(_contentBounds.width, _viewBounds.width)) {
        return _viewBounds.XMin() > _contentBounds.XMin() ? 1.0f : 0.0f;
    }
    // Content from -50 to 250 in a view from 0 to 100 hides 200, which gives 50 / 200 = 0.25.
    // Content pulled past an end gives a value below 0 or above 1.
    return (_viewBounds.XMin() - _contentBounds.XMin()) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPositionOnAxis(value, 0);
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = _contentBounds.height - _viewBounds.height;
    if (hidden <= 0 || Mathf::Approximately(_contentBounds.height, _viewBounds.height)) {
        return _viewBounds.YMin() > _contentBounds.YMin() ? 1.0f : 0.0f;
    }
    // Y grows upwards, so 0 shows the bottom of the content and 1 the top.
    return (_viewBounds.YMin() - _contentBounds.YMin()) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPositionOnAxis(value, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
    scene::RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    // Layout has to run before the bounds are read, because the content's size decides how far a
    // given value moves it.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    // For a view from 0 to 100, content 300 long and a value of 0.25, 200 is hidden and the
    // content should start at 0 - 50 = -50. If it starts at 0 now, its position changes by -50.
    const float wantedMin = _viewBounds.Min()[axis] - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float moved = position[axis] + wantedMin - _contentBounds.Min()[axis];
    // Small differences are rounding from a scrollbar that only shows this position.
    if (std::fabs(position[axis] - moved) > 0.01f) {
        position[axis] = moved;
        content->SetAnchoredPosition(position);
        // A position set outright ends a glide on this axis, which would otherwise carry the
        // content on from there.
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

// ---- previous-frame data and bounds ----

void ScrollRect::UpdatePrevData() {
    scene::RectTransform* content = Content();
    _prevPosition = content != nullptr ? content->AnchoredPosition() : Vector2();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

// Content smaller than the viewport is treated as viewport-sized, placed by its pivot: a
// short list then rests where its pivot puts it instead of springing to the far end.
void ScrollRect::UpdateBounds() {
    const math::Rect viewRect = Viewport().Rect();
    _viewBounds = viewRect;
    if (Content() == nullptr) {
        _contentBounds = {};
        return;
    }
    const Rect raw = ComputeContentBounds();
    Vector2 size = raw.Size();
    Vector2 centre = raw.Center();
    const Vector2 pivot = Content()->Pivot();
    const Vector2 excess = _viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0) {
            // Content 60 high in a view 100 high has an excess of 40. With its pivot at the top
            // (1) the centre drops by 40 * 0.5 = 20, so the padded box keeps the content's top
            // edge and grows downwards only.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = _viewBounds.Size()[axis];
        }
    }
    _contentBounds = Rect(centre - size * 0.5f, size);
}

Rect ScrollRect::ComputeContentBounds() const {
    // Needs content to be set: the pointer is used unchecked, and UpdateBounds returns early
    // without one.
    scene::RectTransform* content = Content();
    const auto corners = content->WorldCorners();
    const scene::RectTransform& view = Viewport();
    Vector2 min = view.InverseTransformPoint(corners[0]);
    Vector2 max = min;
    // Taking the extremes of the transformed corners allows for scale and rotation between content
    // and viewport.
    for (const Vector2& corner : corners) {
        const Vector2 local = view.InverseTransformPoint(corner);
        min = Vector2::Min(min, local);
        max = Vector2::Max(max, local);
    }
    return Rect::FromMinMax(min, max);
}

// The delta is a move not yet made, so a caller can test a target first. The result is the
// correction to add: for a view from 0 to 100 and content from 0 to 300, a delta of 20 would open
// a gap at the left and gives -20. An axis that is switched off gives 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == ui::MovementType::Unrestricted) {
        return offset;
    }
    const Vector2 min = _contentBounds.Min() + delta;
    const Vector2 max = _contentBounds.Max() + delta;
    // Content narrower than the view keeps to the left; shorter than the view, to the top.
    if (_isHorizontal) {
        const float minOffset = _viewBounds.XMin() - min.x;
        const float maxOffset = _viewBounds.XMax() - max.x;
        if (minOffset < -kBoundsTolerance) {
            offset.x = minOffset;
        } else if (maxOffset > kBoundsTolerance) {
            offset.x = maxOffset;
        }
    }
    if (_isVertical) {
        const float minOffset = _viewBounds.YMin() - min.y;
        const float maxOffset = _viewBounds.YMax() - max.y;
        if (maxOffset > kBoundsTolerance) {
            offset.y = maxOffset;
        } else if (minOffset < -kBoundsTolerance) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// The stretch grows ever more slowly and stays below the view size. In a view of 100, an overshoot
// of 100 gives (1 - 1 / 1.55) * 100, about 35.5, and one of 1000 about 84.6.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

// ---- drag ----

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) {
        return;
    }
    // A finger on a gliding list stops it.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsActiveWithContent()) {
        return;
    }
    UpdateBounds();
    _pointerStartLocalCursor = {};
    ScreenToViewport(eventData.position, _pointerStartLocalCursor);
    // OnDrag measures from the two start values instead of adding up deltas, so errors do not
    // build up and the content returns when the pointer does.
    _contentStartPosition = Content()->AnchoredPosition();
    _isDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_isDragging || eventData.button != PointerButton::Left || !IsActiveWithContent()) {
        return;
    }
    Vector2 localCursor;
    if (!ScreenToViewport(eventData.position, localCursor)) {
        return;
    }
    UpdateBounds();
    Vector2 position = _contentStartPosition + (localCursor - _pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - Content()->AnchoredPosition());
    // The offset alone would stop the content dead at its end. Elastic movement then gives part of
    // the overshoot back: pulled 100 past the end in a view of 100, the content rests about 35.5
    // past it.
    position += offset;
    if (_movementType == ui::MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0) {
                position[axis] -= RubberDelta(offset[axis], _viewBounds.Size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) {
        return;
    }
    // The velocity is kept, so LateUpdate can glide on or spring back from here.
    _isDragging = false;
}

// The wheel moves the content against the scroll direction, by delta × sensitivity: turned
// away from the user (y > 0) it shows what is above, tilted right (x > 0) what lies to the
// right. A view with one axis takes the other wheel axis as "forward": towards the user, or to
// the right, scrolls towards the bottom or right end.
void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveWithContent()) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const Vector2 wheel = eventData.scrollDelta;
    Vector2 delta = -wheel;
    if (_isVertical && !_isHorizontal) {
        // The larger wheel axis wins: x = 2 with y = 1 moves a vertical list by +2, towards its
        // bottom. Otherwise delta.y stays at -wheel.y.
        if (std::fabs(wheel.x) > std::fabs(wheel.y)) {
            delta.y = wheel.x;
        }
        delta.x = 0;
    }
    if (_isHorizontal && !_isVertical) {
        if (std::fabs(wheel.y) > std::fabs(wheel.x)) {
            delta.x = wheel.y;
        }
        delta.y = 0;
    }
    // LateUpdate reads this to choose the softer spring and then clears it.
    _isScrolling = true;
    Vector2 position = Content()->AnchoredPosition() + delta * _scrollSensitivity;
    // Only clamped movement is cut off here. An elastic view may overshoot, and LateUpdate pulls
    // it back.
    if (_movementType == ui::MovementType::Clamped) {
        position += CalculateOffset(position - Content()->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// ---- late update ----

void ScrollRect::LateUpdate() {
    scene::RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = core::Clock::Instance().UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!_isDragging && (offset != Vector2() || _velocity != Vector2())) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (_movementType == ui::MovementType::Elastic && offset[axis] != 0) {
                    float speed = _velocity[axis];
                    // A wheel's step springs back more gently than a let-go drag.
                    const float smoothTime = _isScrolling ? _elasticity * 3 : _elasticity;
                    position[axis] =
                        Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                          smoothTime, Mathf::kInfinity, dt);
                    if (std::fabs(speed) < kStopSpeed) {
                        speed = 0;
                    }
                    _velocity[axis] = speed;
                } else if (_isInertia) {
                    _velocity[axis] *= std::pow(_decelerationRate, dt);
                    if (std::fabs(_velocity[axis]) < kStopSpeed) {
                        _velocity[axis] = 0;
                    }
                    position[axis] += _velocity[axis] * dt;
                } else {
                    _velocity[axis] = 0;
                }
            }
            if (_movementType == ui::MovementType::Clamped) {
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (_isDragging && _isInertia) {
            const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
            _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10);
        }
    }
    // Held, gliding or springing back: it moves (or measures its velocity) in the next frame.
    if (_isDragging || _velocity != Vector2() || CalculateOffset({}) != Vector2()) {
        scene::FrameLoop::Instance().RequestFrame();
    }
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        content->AnchoredPosition() != _prevPosition) {
        UpdateScrollbars(offset);
        _onValueChanged.Raise(NormalizedPosition());
        UpdatePrevData();
    }
    _isScrolling = false;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    scene::RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    // Callers work out both axes freely; the one that is switched off gets its old value back
    // here.
    if (!_isHorizontal) {
        position.x = current.x;
    }
    if (!_isVertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// The bars show how much of the content is visible; past an end the handle shrinks by the
// overshoot, as the content visibly leaves the view.
void ScrollRect::UpdateScrollbars(Vector2 offset) {
    // A bar is only shown while there is something to scroll to: content longer than the view.
    // Half a unit of slack keeps rounding from flashing a bar over content that just fits.
    constexpr float kSlack = 0.5f;
    if (Scrollbar* bar = _horizontalScrollbar.Get()) {
        bar->Object().SetActive(_contentBounds.width > _viewBounds.width + kSlack);
    }
    if (Scrollbar* bar = _verticalScrollbar.Get()) {
        bar->Object().SetActive(_contentBounds.height > _viewBounds.height + kSlack);
    }
    if (Scrollbar* bar = _horizontalScrollbar.Get()) {
        const float size =
            _contentBounds.width > 0
                ? Mathf::Clamp01((_viewBounds.width - std::fabs(offset.x)) / _contentBounds.width)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = _verticalScrollbar.Get()) {
        const float size =
            _contentBounds.height > 0
                ? Mathf::Clamp01((_viewBounds.height - std::fabs(offset.y)) / _contentBounds.height)
                : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

bool ScrollRect::IsActiveWithContent() const {
    return IsActiveAndEnabled() && Content() != nullptr;
}

// ---- lifecycle ----

void ScrollRect::OnEnable() {
    UpdateBounds();
    UpdatePrevData();
    // The late update refreshes the bars only on a change, and a view switched on over unchanged
    // content has none: the bars would keep whatever they showed before.
    if (Content() != nullptr) {
        UpdateScrollbars(CalculateOffset({}));
    }
}

void ScrollRect::OnDisable() {
    // Content may change while the view is off, so the first use after the next enable checks for
    // waiting layout again.
    _hasRebuiltLayout = false;
    _isDragging = false;
    _isScrolling = false;
    // With the drag flags and speed cleared, a view that is switched on again does not carry on an
    // old drag or glide.
    _velocity = {};
}

bool ScrollRect::ScreenToViewport(Vector2 screen, Vector2& local) const {
    const math::Affine2 toWorld = Viewport().LocalToWorld();
    // A viewport scaled to 0 has no inverse. The caller's point is then left as it was.
    if (toWorld.Determinant() == 0) {
        return false;
    }
    // The screen point is used directly as a world point, so no camera takes part.
    local = toWorld.Inverse().Apply(screen);
    return true;
}

// A view enabled together with its content has not been laid out yet; its first bounds would
// be those of an empty content. Later frames leave layout to the frame's layout step.
void ScrollRect::EnsureLayoutHasRebuilt() {
    // During a rebuild RebuildMarked would return at once, so the flag stays unset and a later
    // call still gets its turn.
    if (_hasRebuiltLayout || LayoutRebuilder::IsRebuilding()) {
        return;
    }
    _hasRebuiltLayout = true;
    if (LayoutRebuilder::MarkedCount() > 0) {
        LayoutRebuilder::RebuildMarked();
    }
}

void ScrollRect::OnScrollbarChanged(int axis, float value) {
    SetNormalizedPositionOnAxis(value, axis);
}

}  // namespace engine::ui
