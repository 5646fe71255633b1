/*
 * Feeds simulated pointer and back-key input to the UI event system and checks which objects are
 * hit, which buttons click and which drag handlers are called, in what order. Tests build a small
 * tree of canvases and elements, queue input on the harness, and run a frame so that the input
 * step processes it; a check made before that frame still sees the old state. Button listeners and
 * drag components append to string vectors local to the test, so one list shows the call order
 * across several objects. The event system and the screen are singletons, so settings changed on
 * them reach beyond the object under test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Rect;
using math::Vector2;

class EventSystemTest : public UiTest {
protected:
    // Rects are x, y, width and height in the parent's space: {50, 50, 100, 100} covers 50 to 150
    // on both axes.
    static Image& MakeImage(const std::string& name, scene::SceneObject& parent, const Rect& rect) {
        return MakeElement(name, parent, rect).AddComponent<Image>();
    }

    // Keeps the order RaycastAll returns, so comparing the lists checks front-to-back order as
    // well as membership. A point that hits nothing gives an empty list.
    static std::vector<std::string> NamesAt(Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::Instance().RaycastAll(point)) {
            names.push_back(hit.object->Name());
        }
        return names;
    }

    // The Image is what a raycast can hit; the button alone adds no graphic. The listener holds
    // `clicks` by reference, so the vector must still exist at every click, but copies `name`,
    // whose reference may not outlive this call.
    static Button& MakeButton(const std::string& name, scene::SceneObject& parent, const Rect& rect,
                              std::vector<std::string>& clicks) {
        scene::SceneObject& object = MakeElement(name, parent, rect);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.AddListener([&clicks, name] { clicks.push_back(name); });
        return button;
    }
};

TEST_F(EventSystemTest, RaycastsGoTopmostFirstAcrossAndInsideCanvases) {
    scene::SceneObject& low = MakeCanvas("Low", 0);
    // The canvases are created in the order 0, 3, 1, so creation order alone cannot produce the
    // expected result.
    scene::SceneObject& high = MakeCanvas("High", 3);
    scene::SceneObject& middle = MakeCanvas("Middle", 1);
    MakeImage("LowImage", low, {0, 0, 300, 300});
    scene::SceneObject& parent = MakeImage("Parent", middle, {0, 0, 300, 300}).Object();
    MakeImage("Child", parent, {50, 50, 100, 100});
    MakeImage("LastSibling", middle, {100, 100, 100, 100});
    MakeImage("HighImage", high, {140, 140, 20, 20});
    // Covers every point hit below on the topmost canvas, so it would lead those lists if the
    // raycast-target switch were ignored.
    MakeImage("NotATarget", high, {0, 0, 300, 300}).SetIsRaycastTarget(false);

    // All five targets cover 145. LastSibling comes before Child because a later sibling lies over
    // the whole subtree of an earlier one, and Child comes before Parent because children lie over
    // their parent.
    EXPECT_EQ(NamesAt({145, 145}), (std::vector<std::string>{"HighImage", "LastSibling", "Child",
                                                             "Parent", "LowImage"}));
    // 60 is short of LastSibling, which starts at 100, and of HighImage, which starts at 140, so
    // both drop out.
    EXPECT_EQ(NamesAt({60, 60}), (std::vector<std::string>{"Child", "Parent", "LowImage"}));
    EXPECT_TRUE(NamesAt({400, 400}).empty());
    // Raising a canvas's order puts its graphics first.
    low.GetComponent<Canvas>()->SetSortingOrder(10);
    // Order 10 now beats 3 and 1, which moves LowImage from last place to first.
    EXPECT_EQ(NamesAt({60, 60}).front(), "LowImage");
}

TEST_F(EventSystemTest, AHitTestSwitchOffLetsPressesThroughAndNonInteractableCatchesThem) {
    std::vector<std::string> clicks;
    scene::SceneObject& below = MakeCanvas("Below", 0);
    scene::SceneObject& above = MakeCanvas("Above", 1);
    MakeButton("BelowButton", below, {0, 0, 200, 200}, clicks);
    scene::SceneObject& page = MakeStretched("Page", above);
    // The group sits on the button's parent, so both switches are tested as inherited by a
    // descendant.
    CanvasGroup& group = page.AddComponent<CanvasGroup>();
    MakeButton("AboveButton", page, {0, 0, 200, 200}, clicks);

    harness.Tap({100, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"AboveButton"});

    group.SetIsBlocksRaycasts(false);
    EXPECT_EQ(NamesAt({100, 100}), std::vector<std::string>{"BelowButton"});
    harness.Tap({100, 100});
    EXPECT_EQ(clicks, (std::vector<std::string>{"AboveButton", "BelowButton"}));

    // Not interactable: the button above still takes the press, and ignores it.
    group.SetIsBlocksRaycasts(true);
    group.SetIsInteractable(false);
    EXPECT_EQ(NamesAt({100, 100}).front(), "AboveButton");
    harness.Tap({100, 100});
    // Still two clicks: the upper button ignored the tap, and the tap did not fall through to
    // BelowButton, which would have added a third.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, AMaskHidesTheOutsideOfItsChildrenFromPresses) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    // The viewport has no graphic, so it never appears in the hits itself. Item reaches from 50 to
    // 150 and the mask from 0 to 100: 75 lies in both, 125 only in Item.
    scene::SceneObject& viewport = MakeElement("Viewport", canvas, {0, 0, 100, 100});
    viewport.AddComponent<RectMask>();
    MakeImage("Item", viewport, {50, 50, 100, 100});
    EXPECT_EQ(NamesAt({75, 75}), std::vector<std::string>{"Item"});
    EXPECT_TRUE(NamesAt({125, 125}).empty());
}

TEST_F(EventSystemTest, PerFrameFlagsHoldForTheFrameOfTheirEvent) {
    EventSystem& input = EventSystem::Instance();
    // The canvas stays empty: the flags follow the input itself and need no object under the
    // pointer.
    MakeCanvas("Canvas");
    harness.RunFrame();
    EXPECT_FALSE(input.IsPrimaryPointerDownThisFrame());
    harness.PointerDown({12, 34});
    EXPECT_FALSE(input.IsPrimaryPointerDownThisFrame());  // processed by the next input step
    harness.RunFrame();
    EXPECT_TRUE(input.IsPrimaryPointerDownThisFrame());
    EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(12, 34));
    harness.PointerMove({20, 40});
    harness.RunFrame();
    // The down flag lasts one frame, while the pressed state holds until the release is processed.
    EXPECT_FALSE(input.IsPrimaryPointerDownThisFrame());
    EXPECT_TRUE(input.IsPrimaryPointerPressed());
    EXPECT_EQ(input.PrimaryPointerPosition(), Vector2(20, 40));
    harness.PointerUp({20, 40});
    harness.RunFrame();
    EXPECT_TRUE(input.IsPrimaryPointerUpThisFrame());
    EXPECT_FALSE(input.IsPrimaryPointerPressed());

    EXPECT_FALSE(input.IsBackKeyDownThisFrame());
    // The flag is already set when PressBack returns. A RunFrame before the check would clear it
    // again, as the next lines show.
    harness.PressBack();
    EXPECT_TRUE(input.IsBackKeyDownThisFrame());
    harness.RunFrame();
    EXPECT_FALSE(input.IsBackKeyDownThisFrame());
}

TEST_F(EventSystemTest, AClickNeedsTheSameTargetAndNoDrag) {
    std::vector<std::string> clicks;
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    MakeButton("Left", canvas, {0, 0, 100, 100}, clicks);
    MakeButton("Right", canvas, {200, 0, 100, 100}, clicks);

    // Press over Left and release over Right, which spans 200 to 300. Neither button saw both
    // halves, so neither clicks, even though both events fall in one frame.
    harness.PointerDown({50, 50});
    harness.PointerUp({250, 50});
    harness.RunFrame();
    EXPECT_TRUE(clicks.empty());

    // Small wobbles are not drags (no drag handler here anyway).
    harness.Drag({50, 50}, {55, 50}, 5);
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
    EXPECT_TRUE(harness.TapObject("Right"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Left", "Right"}));
    // TapObject returns false when there is no object of that name to tap.
    EXPECT_FALSE(harness.TapObject("Missing"));
}

// Uses no fixture, so it resets the screen and the event system itself: first for a known start,
// and at the end so that the density and the fixed threshold do not leak into later tests.
TEST(DragThresholdTest, ScalesWithTheScreensDensity) {
    render::Screen::Instance().Reset();
    EventSystem& input = EventSystem::Instance();
    input.Reset();
    EXPECT_EQ(input.DragThreshold(), 10);  // 96 dpi desktop
    render::Screen::Instance().SetDpi(480);
    // Five times the density gives three times the threshold, so the two do not grow in
    // proportion.
    EXPECT_EQ(input.DragThreshold(), 30);
    // A threshold set by hand replaces the one derived from the density, which is still 480 here.
    input.SetPixelDragThreshold(4);
    EXPECT_EQ(input.DragThreshold(), 4);
    input.Reset();
    render::Screen::Instance().Reset();
}

// Records the drag events its object receives, with the positions they carried.
class DragRecorder : public scene::Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // The log is shared by reference, so several recorders can write to one list and show their
    // order relative to each other.
    DragRecorder(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(log) {}

    void OnBeginDrag(PointerEventData& data) override { Record("begin", data); }
    void OnDrag(PointerEventData& data) override { Record("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Record("end", data); }

    // Both positions are overwritten by each event of any kind, so they describe the latest one
    // only.
    Vector2 lastPosition;
    Vector2 lastPressPosition;

private:
    void Record(const std::string& what, PointerEventData& data) {
        _log.push_back(_name + " " + what);
        lastPosition = data.position;
        lastPressPosition = data.pressPosition;
    }

    std::string _name;
    std::vector<std::string>& _log;
};

// Notes each drag event before passing it on to the base class, so the log shows when the scroll
// view was called and the view still scrolls as usual.
class LoggingScrollRect : public ScrollRect {
public:
    explicit LoggingScrollRect(std::vector<std::string>& log) : _log(log) {}
    void OnBeginDrag(PointerEventData& data) override {
        _log.push_back("scroll begin");
        ScrollRect::OnBeginDrag(data);
    }
    void OnDrag(PointerEventData& data) override {
        _log.push_back("scroll drag");
        ScrollRect::OnDrag(data);
    }
    void OnEndDrag(PointerEventData& data) override {
        _log.push_back("scroll end");
        ScrollRect::OnEndDrag(data);
    }

private:
    std::vector<std::string>& _log;
};

TEST_F(EventSystemTest, ADragPastTheThresholdGoesToTheNearestDragHandlerUpward) {
    std::vector<std::string> log;
    std::vector<std::string> clicks;
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& outer = MakeElement("Outer", canvas, {0, 0, 400, 400});
    // Must stay silent throughout: the search for a handler climbs from the pressed Leaf and stops
    // at Middle, the first object that has one.
    outer.AddComponent<DragRecorder>("outer", log);
    scene::SceneObject& middle = MakeStretched("Middle", outer);
    DragRecorder& recorder = middle.AddComponent<DragRecorder>("middle", log);
    Button& button = MakeButton("Leaf", middle, {100, 100, 100, 100}, clicks);

    // Nine pixels: still a press on the button.
    harness.Drag({150, 150}, {150, 159}, 3, engine::testing::EngineHarness::kFrameTime, false);
    // The final `false` in the call above leaves the pointer down, so the same gesture can be
    // continued by hand below.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(button.IsPressed());
    // The tenth pixel starts the drag; the button is let go at once and gets no click.
    harness.PointerMove({150, 160});
    harness.RunFrame();
    // One move yields both events: the begin and the first drag arrive in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"middle begin", "middle drag"}));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(recorder.lastPosition, Vector2(150, 160));
    // The press position stays where the pointer went down, not where the threshold was crossed.
    EXPECT_EQ(recorder.lastPressPosition, Vector2(150, 150));
    harness.PointerMove({150, 200});
    // Queued in the same frame as the last move, yet the move is still delivered as a drag before
    // the end.
    harness.PointerUp({150, 200});
    harness.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"middle begin", "middle drag", "middle drag",
                                             "middle end"}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, SiblingDragComponentsGetEachEventAfterTheScrollView) {
    std::vector<std::string> log;
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& view = MakeElement("View", canvas, {0, 0, 400, 400});
    view.AddComponent<Image>();
    view.AddComponent<DragRecorder>("first", log);  // added before the scroll view
    // Added between the two recorders but expected ahead of both; the recorders keep their own
    // order of addition.
    LoggingScrollRect& scroll = view.AddComponent<LoggingScrollRect>(log);
    view.AddComponent<DragRecorder>("second", log);
    scroll.SetContent(&MakeElement("Content", view, {0, 0, 400, 800}));

    // Two steps of 50 units, each beyond the threshold of 10: the first brings a begin and a drag,
    // the second only a drag.
    harness.Drag({200, 100}, {200, 200}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "scroll begin", "first begin", "second begin",  // threshold crossed
                       "scroll drag", "first drag", "second drag",     // same move
                       "scroll drag", "first drag", "second drag",     // second move
                       "scroll end", "first end", "second end"}));
}

// A drag handler with a fault: every drag event throws.
class ThrowingDragHandler : public scene::Component,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { throw std::runtime_error("begin-drag broke"); }
    void OnDrag(PointerEventData&) override { throw std::runtime_error("drag broke"); }
    void OnEndDrag(PointerEventData&) override { throw std::runtime_error("end-drag broke"); }
};

// A fault in one handler stays in that handler: it is logged and reported, the object's other
// handlers still get the event, and the gesture goes on. Before, the throw left the input step
// half done: the drag never counted as started, so the release clicked the button it began on.
TEST_F(EventSystemTest, AThrowingHandlerIsReportedAndTheGestureGoesOn) {
    // Both captures start before any input runs, so they cover the same exceptions and their
    // totals can be compared at the end.
    core::LogCapture errors;
    core::AnalyticsCapture reports;
    std::vector<std::string> log;
    std::vector<std::string> clicks;
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& view = MakeElement("View", canvas, {0, 0, 400, 400});
    // Added before the recorder, so a throw that cut the dispatch short would keep the events from
    // "second".
    view.AddComponent<ThrowingDragHandler>();
    view.AddComponent<DragRecorder>("second", log);
    MakeButton("Leaf", view, {100, 100, 100, 100}, clicks);
    Button& other = MakeButton("Other", canvas, {0, 500, 100, 100}, clicks);
    // MakeButton's own listener comes first and records "Other". This one then throws, so the
    // listener added after it is not reached.
    other.AddListener([] { throw std::runtime_error("click broke"); });
    other.AddListener([&clicks] { clicks.push_back("after the fault"); });

    harness.Drag({150, 150}, {150, 190}, 2);  // ends over the button it began on
    EXPECT_EQ(log, (std::vector<std::string>{"second begin", "second drag", "second drag",
                                             "second end"}));
    EXPECT_TRUE(clicks.empty()) << "a drag is no click";
    for (const char* fault : {"begin-drag broke", "drag broke", "end-drag broke"}) {
        EXPECT_GE(errors.CountContaining(core::LogLevel::Exception, fault), 1u) << fault;
    }

    // A listener that throws ends its button's raise; the rest of that frame's input still runs.
    harness.PointerDown({50, 550});
    harness.PointerUp({50, 550});
    // A new press queued behind the click that throws. The pressed state checked below proves that
    // it was still processed in that frame.
    harness.PointerDown({150, 150});
    harness.RunFrame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Other"});
    EXPECT_EQ(errors.CountContaining(core::LogLevel::Exception, "click broke"), 1u);
    EXPECT_TRUE(EventSystem::Instance().IsPrimaryPointerPressed());
    // Compares two totals instead of a fixed number: each logged exception must have its matching
    // report.
    EXPECT_EQ(reports.Count("unhandled_exception"), errors.Count(core::LogLevel::Exception));
}

}  // namespace
}  // namespace engine::ui::testing
