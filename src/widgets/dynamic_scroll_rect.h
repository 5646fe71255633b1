#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scrollbar.h"
#include "widgets/adaptive_scroll_rect_for_pivot.h"
#include "widgets/horizontal_need_change_element_checker.h"
#include "widgets/need_change_element_checker.h"
#include "widgets/rect_transform_extensions.h"
#include "widgets/vertical_need_change_element_checker.h"

namespace widgets {

// A recycling list over DataSource: only the elements near the visible window are attached.
// Sits on the object of an AdaptiveScrollRectForPivot whose content holds the elements (laid
// out one after another along the axis, the content sized to them).
//
// Each frame (Update) the checker measures how far the content reaches beyond its anchor
// reference point at both ends, and the first rule that applies runs, so at most one element is
// attached or detached per frame:
//   1. too little at the bottom end, more data after the last element  → AddLast
//   2. too little at the top end, more data before the first element   → AddFirst
//   3. too much at the bottom end, no drag under way                    → RemoveLast
//   4. too much at the top end, no drag under way                       → RemoveFirst
// Before each change the content's pivot moves (edges kept) to the edge opposite the end that
// changes, so the attached elements stay where they are on screen while the layout resizes the
// content after the frame's updates.
//
// The thresholds are the modifiers × the screen's extent along the axis in pixels, taken once at
// initialisation, while the content is in interface units: a scene chooses the modifiers so that
// the show band covers the visible window at the window sizes it supports.
//
// The top end holds the first element of DataSource (the left end of a horizontal list).
// A subclass supplies the element handling; removals may be asked for when nothing is attached
// (the extents alone decide), so RemoveFirst and RemoveLast must tolerate an empty list.
template <typename T>
class DynamicScrollRect : public engine::scene::Component {
public:
    float deltaForElementShowModifier = 0.5f;
    float deltaForElementHideModifier = 1.0f;

    // Scene values for a list that fills the screen, its content anchored at the middle of its
    // view, under the canvas scaler's 1080-wide reference (matching width upright, height in
    // landscape). At a W × H pixel screen the view reaches at most 540 × H ÷ min(W, H) units
    // beyond the anchor, and the show threshold is modifier × H (pixels, compared with units):
    // the show band covers the window when the modifier exceeds 540 ÷ min(W, H). 1.5 covers
    // every window whose short side is longer than 360 pixels, and leaves
    // 0.5 × H units of travel per frame of slack at 540 wide (480 units at 540 × 960). The hide
    // threshold lies 1.5 × H beyond it (at least 900 units on a 600-pixel-tall window), more than
    // an element is long, so a detached element never brings its end back under the show
    // threshold (no attach/detach ping-pong).
    static constexpr float kWindowCoveringShowModifier = 1.5f;
    static constexpr float kWindowCoveringHideModifier = 3.0f;

    std::vector<T> DataSource;

    AdaptiveScrollRectForPivot* ScrollRect() const { return _scrollRect.Get(); }
    bool IsInitialized() const { return _isInitialized; }
    // Null until initialized.
    const NeedChangeElementChecker* Checker() const { return _needChangeElementChecker.get(); }

    // Finds the scroll view, creates the checker and fixes the thresholds; a second call changes
    // nothing. Throws std::logic_error when the object has no AdaptiveScrollRectForPivot, the
    // scroll view has no content, or it scrolls along neither axis (a scene set-up mistake).
    virtual void Initialize();
    // The pivot back to its bottom value, and the content scrolled back to its start (through
    // the scroll view's scrollbars). Subclasses detach their elements and clear DataSource.
    virtual void ToBaseState();

    virtual bool IsElementsToAddAtTopExist() const = 0;
    virtual bool IsElementsToAddAtBottomExist() const = 0;

protected:
    virtual void AddFirst() = 0;
    virtual void AddLast() = 0;
    virtual void RemoveFirst() = 0;
    virtual void RemoveLast() = 0;

    void ChangeElementAtTopPosition() {
        SetPivotAtPosition(_needChangeElementChecker->TopPivotValue());
    }
    void ChangeElementAtBottomPosition() {
        SetPivotAtPosition(_needChangeElementChecker->BottomPivotValue());
    }
    void SetPivotAtPosition(float position);

    // A list that nobody initialized yet initializes itself before its first frame. (Not when it
    // is created: a template sets the modifiers and the scroll view's content after adding the
    // component, and the thresholds must come from those values.)
    void Start() override;
    void Update() override;

private:
    // The first rule that applies, or none.
    void ChangeOneElement();
    engine::scene::RectTransform* ContentTransform() const;

    engine::scene::ObjectRef<AdaptiveScrollRectForPivot> _scrollRect;
    std::unique_ptr<NeedChangeElementChecker> _needChangeElementChecker;
    bool _isInitialized = false;
};

// ---- template members ----

template <typename T>
void DynamicScrollRect<T>::Initialize() {
    if (_isInitialized) {
        return;
    }
    auto* scrollRect = Object().template GetComponent<AdaptiveScrollRectForPivot>();
    if (scrollRect == nullptr) {
        throw std::logic_error("DynamicScrollRect on '" + Object().Name() +
                               "' needs an AdaptiveScrollRectForPivot on the same object");
    }
    engine::scene::RectTransform* content = scrollRect->Content();
    if (content == nullptr) {
        throw std::logic_error("DynamicScrollRect on '" + Object().Name() +
                               "': its scroll view has no content");
    }
    const engine::render::Screen& screen = engine::render::Screen::Instance();
    float extent = 0;
    if (scrollRect->IsHorizontal()) {
        _needChangeElementChecker = std::make_unique<HorizontalNeedChangeElementChecker>(*content);
        extent = static_cast<float>(screen.Width());
    } else if (scrollRect->IsVertical()) {
        _needChangeElementChecker = std::make_unique<VerticalNeedChangeElementChecker>(*content);
        extent = static_cast<float>(screen.Height());
    } else {
        throw std::logic_error("DynamicScrollRect on '" + Object().Name() +
                               "': its scroll view scrolls along neither axis");
    }
    _scrollRect = scrollRect;
    _needChangeElementChecker->SetDeltaForElementShow(deltaForElementShowModifier * extent);
    _needChangeElementChecker->SetDeltaForElementHide(deltaForElementHideModifier * extent);
    SetPivotAtPosition(_needChangeElementChecker->BottomPivotValue());
    _isInitialized = true;
}

template <typename T>
void DynamicScrollRect<T>::ToBaseState() {
    if (!_isInitialized) {
        return;
    }
    SetPivotAtPosition(_needChangeElementChecker->BottomPivotValue());
    AdaptiveScrollRectForPivot* scrollRect = _scrollRect.Get();
    if (scrollRect == nullptr) {
        return;
    }
    if (engine::ui::Scrollbar* bar = scrollRect->VerticalScrollbar()) {
        bar->SetValue(1);
    }
    if (engine::ui::Scrollbar* bar = scrollRect->HorizontalScrollbar()) {
        bar->SetValue(0);
    }
}

template <typename T>
void DynamicScrollRect<T>::SetPivotAtPosition(float position) {
    engine::scene::RectTransform* content = ContentTransform();
    if (content == nullptr) {
        return;
    }
    engine::math::Vector2 pivot = content->Pivot();
    pivot[_needChangeElementChecker->Axis()] = position;
    RectTransformExtensions::SetPivotWithSamePosition(*content, pivot);
}

template <typename T>
void DynamicScrollRect<T>::Start() {
    Initialize();
}

template <typename T>
void DynamicScrollRect<T>::Update() {
    if (!_isInitialized || ContentTransform() == nullptr) {
        return;
    }
    _needChangeElementChecker->Recalculate();
    ChangeOneElement();
}

template <typename T>
void DynamicScrollRect<T>::ChangeOneElement() {
    const NeedChangeElementChecker& checker = *_needChangeElementChecker;
    if (checker.NeedAddAtBottom() && IsElementsToAddAtBottomExist()) {
        ChangeElementAtBottomPosition();
        AddLast();
        return;
    }
    if (checker.NeedAddAtTop() && IsElementsToAddAtTopExist()) {
        ChangeElementAtTopPosition();
        AddFirst();
        return;
    }
    const bool isDragging = _scrollRect->IsDragging();
    if (checker.NeedRemoveAtBottom() && !isDragging) {
        ChangeElementAtBottomPosition();
        RemoveLast();
        return;
    }
    if (checker.NeedRemoveAtTop() && !isDragging) {
        ChangeElementAtTopPosition();
        RemoveFirst();
    }
}

template <typename T>
engine::scene::RectTransform* DynamicScrollRect<T>::ContentTransform() const {
    AdaptiveScrollRectForPivot* scrollRect = _scrollRect.Get();
    return scrollRect != nullptr ? scrollRect->Content() : nullptr;
}

}  // namespace widgets
