#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/event_system.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using engine::testing::EngineHarness;
using math::Vector2;

// A 400 × 400 vertical view at the screen's origin over a 1600-unit-tall content anchored at
// the view's top: the content's anchored y runs from 0 (top end) to 1200 (bottom end).
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        scene::SceneObject& canvas = MakeCanvas("Canvas");
        view = &MakeElement("View", canvas, {0, 0, 400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        scroll = &view->AddComponent<ScrollRect>();
        scroll->SetIsHorizontal(false);
        content = &scene::SceneObject::Create("Content", view);
        content->Transform().SetAnchors({0, 1}, {1, 1});
        content->Transform().SetPivot({0.5f, 1});
        content->Transform().SetSizeDelta({0, 1600});
        scroll->SetContent(content);
    }

    // Press at `from` and move the ten threshold pixels along `direction`: the drag begins
    // there, so later moves are measured from that point.
    void BeginDrag(Vector2 from, Vector2 direction) {
        harness.PointerDown(from);
        harness.RunFrame();
        MoveTo(from + direction * 10);
        ASSERT_TRUE(EventSystem::Instance().CurrentPointer().isDragging);
    }
    void MoveTo(Vector2 position) {
        harness.PointerMove(position);
        harness.RunFrame();
    }
    void Release(Vector2 position) {
        harness.PointerUp(position);
        harness.RunFrame();
    }

    float ContentY() const { return content->Transform().AnchoredPosition().y; }
    void SetContentY(float y) const { content->Transform().SetAnchoredPositionY(y); }

    scene::SceneObject* view = nullptr;
    scene::SceneObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DefaultsAreThoseOfAPhoneList) {
    EXPECT_EQ(scroll->MovementType(), MovementType::Elastic);
    EXPECT_FLOAT_EQ(scroll->Elasticity(), 0.1f);
    EXPECT_TRUE(scroll->IsInertia());
    EXPECT_FLOAT_EQ(scroll->DecelerationRate(), 0.135f);
    EXPECT_FLOAT_EQ(scroll->ScrollSensitivity(), 1);
}

// Velocity × 0.135 per second, whatever the frame rate; below 1 unit/s it stops.
TEST_F(ScrollRectTest, InertiaDecaysByTheRatePerSecondAndStopsBelowOneUnitPerSecond) {
    for (double frameTime : {1.0 / 60, 1.0 / 20}) {
        SetContentY(300);
        scroll->SetVelocity({0, 1000});
        harness.AdvanceTime(1, frameTime);
        EXPECT_NEAR(scroll->Velocity().y, 135, 0.5) << frameTime;
    }
    SetContentY(300);
    scroll->SetVelocity({0, 1000});
    harness.AdvanceTime(3.4);  // 1000 × 0.135^3.4 ≈ 1.1: still gliding
    EXPECT_GT(scroll->Velocity().y, 1);
    const float gliding = ContentY();
    harness.AdvanceTime(0.1);
    EXPECT_EQ(scroll->Velocity().y, 0);
    const float stopped = ContentY();
    EXPECT_GT(stopped, gliding);
    harness.RunFrames(10);
    EXPECT_EQ(ContentY(), stopped);
    // The glide covered about v / ln(1 / 0.135) ≈ 500 units (a little less in 60 Hz steps).
    EXPECT_NEAR(stopped - 300, 491, 3);
}

TEST_F(ScrollRectTest, InertiaRunsOnUnscaledTime) {
    core::Clock::Instance().SetTimeScale(0);  // a full-screen ad is up
    SetContentY(300);
    scroll->SetVelocity({0, 500});
    harness.AdvanceTime(0.5);
    EXPECT_GT(ContentY(), 400);
    EXPECT_NEAR(scroll->Velocity().y, 500 * std::pow(0.135, 0.5), 1);
}

// Let go 100 units past the top end, the content springs back as a critically damped spring
// with smooth time 0.1: after 0.1 s about (1 + 2) e^−2 ≈ 41% of the way is left, and it
// never overshoots.
TEST_F(ScrollRectTest, ElasticReturnIsSmoothDampedWithTheElasticity) {
    SetContentY(-100);
    harness.AdvanceTime(0.1);
    EXPECT_NEAR(ContentY(), -40.6f, 3);
    float previous = ContentY();
    for (int frame = 0; frame < 60; ++frame) {
        harness.RunFrame();
        EXPECT_GE(ContentY(), previous);
        EXPECT_LE(ContentY(), 0);
        previous = ContentY();
    }
    EXPECT_NEAR(ContentY(), 0, 0.01f);
    EXPECT_EQ(scroll->Velocity().y, 0);

    // The bottom end springs back the same way.
    SetContentY(1300);
    harness.AdvanceTime(0.1);
    EXPECT_NEAR(ContentY(), 1240.6f, 3);
}

// Inside the bounds the content follows the pointer from where the drag began (the threshold's
// ten pixels are not made up); past an end the overshoot o shows as
// (1 − 1 / (o × 0.55 / view + 1)) × view.
TEST_F(ScrollRectTest, DragFollowsThePointerWithARubberBandPastTheEnd) {
    SetContentY(600);
    BeginDrag({200, 100}, {0, 1});
    EXPECT_FLOAT_EQ(ContentY(), 600);
    MoveTo({200, 250});
    EXPECT_FLOAT_EQ(ContentY(), 740);
    MoveTo({200, 150});
    EXPECT_FLOAT_EQ(ContentY(), 640);
    Release({200, 150});

    scroll->StopMovement();
    SetContentY(0);
    harness.RunFrame();
    BeginDrag({200, 300}, {0, -1});
    MoveTo({200, 90});
    const float over = 200;
    const float band = (1 - 1 / (over * 0.55f / 400 + 1)) * 400;  // ≈ 86
    EXPECT_NEAR(ContentY(), -band, 0.01f);
    EXPECT_TRUE(scroll->IsDragging());
    Release({200, 90});
    EXPECT_FALSE(scroll->IsDragging());
    harness.AdvanceTime(1);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEnds) {
    scroll->SetMovementType(MovementType::Clamped);
    harness.Drag({200, 300}, {200, 100}, 4);
    EXPECT_EQ(ContentY(), 0);
    SetContentY(1100);
    scroll->SetVelocity({0, 2000});
    harness.AdvanceTime(0.5);
    EXPECT_FLOAT_EQ(ContentY(), 1200);
}

TEST_F(ScrollRectTest, APressStopsAGlidingList) {
    SetContentY(300);
    scroll->SetVelocity({0, 1000});
    harness.RunFrame();
    harness.PointerDown({200, 200});
    harness.RunFrame();
    EXPECT_EQ(scroll->Velocity(), Vector2());
}

TEST_F(ScrollRectTest, LettingGoMidSwipeGlidesOnWithTheSwipesSpeed) {
    SetContentY(200);
    // 30 units per frame at 60 Hz after the threshold: about 1800 units per second.
    harness.Drag({200, 100}, {200, 400}, 10);
    const float released = ContentY();
    EXPECT_GT(scroll->Velocity().y, 900);
    EXPECT_LT(scroll->Velocity().y, 1900);
    harness.RunFrames(5);
    EXPECT_GT(ContentY(), released + 50);
}

// The wheel turned towards the user scrolls down the list: the content moves up by the
// delta × sensitivity; a horizontal-only view takes the vertical wheel sideways.
TEST_F(ScrollRectTest, TheWheelMovesTheContentUnderThePointer) {
    harness.PointerMove({200, 200});
    harness.Scroll({0, -40});
    EXPECT_FLOAT_EQ(ContentY(), 40);
    scroll->SetScrollSensitivity(2);
    harness.Scroll({0, 10});
    EXPECT_FLOAT_EQ(ContentY(), 20);
    harness.PointerMove({500, 500});  // not over the view
    harness.Scroll({0, -40});
    EXPECT_FLOAT_EQ(ContentY(), 20);
}

TEST_F(ScrollRectTest, ScrollbarsShowAndMoveThePosition) {
    scene::SceneObject& track = MakeElement("Track", *view, {380, 0, 20, 400});
    scene::SceneObject& handle = MakeStretched("Handle", track);
    handle.AddComponent<Image>();
    Scrollbar& bar = track.AddComponent<Scrollbar>();
    bar.SetDirection(ScrollbarDirection::BottomToTop);
    bar.SetHandleRect(&handle);
    scroll->SetVerticalScrollbar(&bar);
    std::vector<Vector2> changes;
    scroll->OnValueChanged().Subscribe([&](Vector2 position) { changes.push_back(position); });

    SetContentY(1);
    harness.RunFrame();
    EXPECT_NEAR(bar.Size(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar.Value(), 1, 1e-3f);  // at the top

    bar.SetValue(0);  // to the bottom end
    EXPECT_FLOAT_EQ(ContentY(), 1200);
    bar.SetValue(0.5f);
    EXPECT_FLOAT_EQ(ContentY(), 600);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);
    harness.RunFrame();
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().y, 0.5f);
    // The handle covers a quarter of the track, half-way along what is left.
    EXPECT_EQ(handle.Transform().WorldRect(), math::Rect(380, 150, 20, 100));

    // Dragging the handle down by 100 of the 300 free units moves the value by a third.
    harness.Drag({390, 200}, {390, 100}, 4);
    EXPECT_NEAR(bar.Value(), 1.0f / 6, 1e-3f);
    EXPECT_NEAR(ContentY(), 1000, 0.5f);
}

TEST_F(ScrollRectTest, AViewSwitchedOnOverUnchangedContentShowsItsBarsAtOnce) {
    scene::SceneObject& track = MakeElement("Track", *view, {380, 0, 20, 400});
    Scrollbar& bar = track.AddComponent<Scrollbar>();
    bar.SetDirection(ScrollbarDirection::BottomToTop);
    scroll->SetVerticalScrollbar(&bar);
    view->SetActive(false);
    bar.SetSize(0.2f);
    bar.SetValueWithoutNotify(0);
    harness.RunFrame();

    view->SetActive(true);
    EXPECT_NEAR(bar.Size(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar.Value(), 1, 1e-3f) << "the content stands at its top end";
}

TEST_F(ScrollRectTest, ABarShowsOnlyWhileTheContentIsLongerThanTheView) {
    scene::SceneObject& track = MakeElement("Track", *view, {380, 0, 20, 400});
    Scrollbar& bar = track.AddComponent<Scrollbar>();
    bar.SetDirection(ScrollbarDirection::BottomToTop);
    scroll->SetVerticalScrollbar(&bar);
    harness.RunFrame();
    EXPECT_TRUE(track.IsActiveSelf()) << "1600 units in a 400-unit view";

    content->Transform().SetSizeDelta({0, 400});  // just fits
    harness.RunFrame();
    EXPECT_FALSE(track.IsActiveSelf());
    content->Transform().SetSizeDelta({0, 120});
    harness.RunFrame();
    EXPECT_FALSE(track.IsActiveSelf());
    content->Transform().SetSizeDelta({0, 401});
    harness.RunFrame();
    EXPECT_TRUE(track.IsActiveSelf()) << "longer again";
}

TEST_F(ScrollRectTest, HorizontalZeroIsTheLeftEnd) {
    scroll->SetIsHorizontal(true);
    scroll->SetIsVertical(false);
    content->Transform().SetAnchors({0, 0}, {0, 1});
    content->Transform().SetPivot({0, 0.5f});
    content->Transform().SetSizeDelta({1200, 0});
    content->Transform().SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, -800);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    // The wheel turned towards the user scrolls a sideways list towards its right end, as a
    // tilt to the right does.
    harness.PointerMove({200, 200});
    harness.Scroll({0, -40});
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, -440);
    harness.Scroll({40, 0});
    EXPECT_FLOAT_EQ(content->Transform().AnchoredPosition().x, -480);
}

// What a list that moves its content's pivot during a drag needs: the drag places the content
// at the drag-start position plus the pointer's movement, and both can be re-based from
// outside; refreshing the previous-frame data keeps a jump made by code out of the velocity.
TEST_F(ScrollRectTest, TheDragStartPositionAndThePreviousFrameDataCanBeReplaced) {
    SetContentY(400);
    BeginDrag({200, 100}, {0, 1});
    MoveTo({200, 160});
    EXPECT_FLOAT_EQ(scroll->ContentStartPosition().y, 400);
    EXPECT_FLOAT_EQ(ContentY(), 450);

    scroll->SetContentStartPosition({0, 700});
    MoveTo({200, 170});
    EXPECT_FLOAT_EQ(ContentY(), 760);

    // A jump by code, taken as the previous frame's state, is no movement.
    const float velocityBefore = scroll->Velocity().y;
    SetContentY(200);
    scroll->UpdatePrevData();
    EXPECT_EQ(scroll->PrevPosition().y, 200);
    harness.RunFrame();
    EXPECT_LT(std::fabs(scroll->Velocity().y), std::fabs(velocityBefore));
    // Without the refresh the same jump reads as a fast fling downwards.
    SetContentY(900);
    harness.RunFrame();
    EXPECT_GT(scroll->Velocity().y, 1000);
    Release({200, 170});
}

// A component of an inner view can hand the gesture to another scroll view by calling its
// handlers with the event it got.
class ForwardsDrags : public scene::Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    explicit ForwardsDrags(ScrollRect& target) : _target(target) {}
    void OnBeginDrag(PointerEventData& data) override { _target.OnBeginDrag(data); }
    void OnDrag(PointerEventData& data) override { _target.OnDrag(data); }
    void OnEndDrag(PointerEventData& data) override { _target.OnEndDrag(data); }

private:
    ScrollRect& _target;
};

TEST_F(ScrollRectTest, AnotherScrollViewsDragHandlingCanBeCalledFromOutside) {
    SetContentY(400);
    scene::SceneObject& inner = MakeElement("Inner", *content, {0, 0, 400, 100});
    inner.Transform().SetAnchors({0, 1}, {0, 1});
    inner.Transform().SetAnchoredPosition({0, -1000});  // on screen at y 0…100 with content 400
    inner.AddComponent<Image>();
    ScrollRect& innerScroll = inner.AddComponent<ScrollRect>();
    innerScroll.SetIsVertical(false);
    innerScroll.SetContent(&MakeElement("InnerContent", inner, {0, 0, 1200, 100}));
    inner.AddComponent<ForwardsDrags>(*scroll);

    BeginDrag({200, 50}, {0, 1});
    EXPECT_TRUE(scroll->IsDragging());
    MoveTo({200, 90});
    // The inner view scrolls only sideways; the outer one took the vertical movement.
    EXPECT_FLOAT_EQ(ContentY(), 430);
    Release({200, 90});
    EXPECT_FALSE(scroll->IsDragging());
}

}  // namespace
}  // namespace engine::ui::testing
