/*
 * Rests a scroll view on one child at a time. A size change of the content recomputes the resting
 * positions, the end of a drag picks a neighbouring index, and LateUpdate moves the content
 * towards that index's position until it lands. Initialize has to come first, as it finds the
 * scroll view and subscribes to the size changes. Until positions exist, stepping and gliding do
 * nothing.
 */
#include "widgets/fixed_scroll_rect.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pointer_event_data.h"
#include "widgets/on_rect_transform_size_changed_notifier.h"

namespace widgets {

using engine::math::Vector2;
using engine::ui::PointerEventData;

void FixedScrollRect::Initialize() {
    if (_isInitialized) {
        return;
    }
    auto* scrollRect = Object().GetComponent<engine::ui::ScrollRect>();
    if (scrollRect == nullptr || scrollRect->Content() == nullptr) {
        throw std::logic_error("FixedScrollRect on '" + Object().Name() +
                               "' needs a scroll view with content on the same object");
    }
    auto* notifier =
        scrollRect->Content()->Object().GetComponent<OnRectTransformSizeChangedNotifier>();
    if (notifier == nullptr) {
        throw std::logic_error("FixedScrollRect on '" + Object().Name() +
                               "': its content needs an OnRectTransformSizeChangedNotifier");
    }
    _scrollRect = scrollRect;
    _childPositions.clear();
    _sizeChangedSubscription =
        notifier->OnRectTransformSizeChanged.SubscribeScoped([this] { UpdateChildPositions(); });
    // Set last, so that after a throw above a later call tries the whole set-up again.
    _isInitialized = true;
}

void FixedScrollRect::OnBeginDrag(PointerEventData& /*eventData*/) {
    _needLerp = false;
    _isDragging = true;
}

void FixedScrollRect::OnEndDrag(PointerEventData& eventData) {
    // Set before a step is chosen: at either end no step is taken, and the content still has to
    // glide back to the current child.
    _needLerp = true;
    _isDragging = false;
    const engine::ui::ScrollRect* scrollRect = _scrollRect.Get();
    if (scrollRect == nullptr) {
        return;
    }
    // Only the signs matter below. On a view that scrolls along x alone, a drag from (300, 200) to
    // (180, 260) has x < 0 and goes to the next child; its upward part is ignored.
    const Vector2 d = (eventData.position - eventData.pressPosition).Normalized();
    const bool isHorizontal = scrollRect->IsHorizontal();
    const bool isVertical = scrollRect->IsVertical();
    if ((d.x > 0 && isHorizontal) || (d.y < 0 && isVertical)) {
        PreviousImage();
    } else if ((d.x < 0 && isHorizontal) || (d.y > 0 && isVertical)) {
        NextImage();
    }
}

void FixedScrollRect::PreviousImage() {
    if (_nowChild - 1 >= 0) {
        SetChildWithLerp(_nowChild - 1);
    }
}

void FixedScrollRect::NextImage() {
    if (_nowChild + 1 < ChildCount()) {
        SetChildWithLerp(_nowChild + 1);
    }
}

void FixedScrollRect::SetNowChild(int child) {
    if (child == _nowChild) {
        return;
    }
    // Stored before the event is raised, so handlers that read NowChild get the new index.
    _nowChild = child;
    OnNowChildChanged.Raise(child);
}

void FixedScrollRect::SetChildWithLerp(int page) {
    SetNowChild(page);
    _needLerp = true;
}

void FixedScrollRect::SetChild(int page) {
    if (page < 0 || page >= ChildCount()) {
        throw std::out_of_range("FixedScrollRect: no child " + std::to_string(page) + " (it has " +
                                std::to_string(ChildCount()) + ")");
    }
    SetNowChild(page);
    if (const engine::ui::ScrollRect* scrollRect = _scrollRect.Get()) {
        scrollRect->Content()->SetAnchoredPosition(_childPositions[page]);
    }
}

// Runs in the frame's size step (or at once, when a size is set outside a frame). A current
// child that no longer exists is clamped to the last one, so the gallery stays usable when
// pictures go away.
void FixedScrollRect::UpdateChildPositions() {
    const engine::ui::ScrollRect* scrollRect = _scrollRect.Get();
    if (scrollRect == nullptr || scrollRect->Content() == nullptr) {
        return;
    }
    // The children's positions are read next, so the layout must be up to date first.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*scrollRect->Content());
    _childPositions = GetChildPositions();
    if (_childPositions.empty()) {
        return;
    }
    // The empty case has returned above because std::clamp needs an upper bound of at least 0.
    // With 3 children left, index 4 becomes 2.
    SetNowChild(std::clamp(_nowChild, 0, ChildCount() - 1));
    // During a drag the content stays with the finger; the glide after release uses the new
    // positions.
    if (!_isDragging) {
        SetChild(_nowChild);
    }
}

std::vector<Vector2> FixedScrollRect::GetChildPositions() const {
    std::vector<Vector2> positions;
    const Vector2 size = Transform().Rect().Size();
    const engine::scene::SceneObject& content = _scrollRect->Content()->Object();
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        const engine::scene::SceneObject& child = content.Child(i);
        // Inactive children get no entry, so a page index counts active children and can differ
        // from the child index.
        if (!child.IsActiveSelf()) {
            continue;
        }
        const Vector2 position = child.Transform().AnchoredPosition();
        // In a 400 × 300 view, a child at (600, -150) gives (200 - 600, -150 + 150) = (-400, 0).
        positions.emplace_back(size.x * 0.5f - position.x, -size.y * 0.5f - position.y);
    }
    return positions;
}

void FixedScrollRect::LateUpdate() {
    if (_needLerp && !_childPositions.empty()) {
        Glide();
        engine::scene::FrameLoop::Instance().RequestFrame();
    }
}

void FixedScrollRect::Glide() {
    engine::ui::ScrollRect* scrollRect = _scrollRect.Get();
    if (scrollRect == nullptr || scrollRect->Content() == nullptr) {
        return;
    }
    engine::scene::RectTransform& content = *scrollRect->Content();
    const float dt = engine::core::Clock::Instance().UnscaledDeltaTime();
    // At rate 10, a frame of 1/60 s covers about a sixth of the way. Frames of 0.1 s or longer are
    // capped at 1, so the content cannot overshoot.
    const float t = std::clamp(std::min(decelerationRate * dt, 1.0f), 0.0f, 1.0f);
    const Vector2 current = content.AnchoredPosition();
    // SetChildWithLerp takes its page unchecked, so the index is clamped here before the lookup.
    const Vector2 target = _childPositions[std::clamp(_nowChild, 0, ChildCount() - 1)];
    const Vector2 next = current + (target - current) * t;
    // Compared squared: 0.25 means half a unit. Each step covers only a share of the rest, so
    // without this limit the glide would creep on.
    if ((next - target).SqrMagnitude() > minLerpedMagnitude) {
        content.SetAnchoredPosition(next);
    } else {
        content.SetAnchoredPosition(target);
        _needLerp = false;
    }
}

void FixedScrollRect::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    _sizeChangedSubscription.Reset();
}

}  // namespace widgets
