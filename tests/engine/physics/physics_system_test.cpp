#include "engine/physics/physics_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/i_collision_handler.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "support/engine_harness.h"

namespace engine::physics {
namespace {

using math::Vector2;
using math::Vector3;
using scene::SceneObject;

// Writes "+Other" on enter and "-Other" on exit into a shared journal, prefixed with its own
// object's name, so one journal shows the order across both sides.
class Recorder : public scene::Component, public ICollisionHandler {
public:
    explicit Recorder(std::vector<std::string>& journal) : _journal(journal) {}
    void OnTriggerEnter(Collider& other) override {
        _journal.push_back(Object().Name() + "+" + other.Object().Name());
        ++enters;
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override {
        _journal.push_back(Object().Name() + "-" + other.Object().Name());
        ++exits;
    }
    int enters = 0;
    int exits = 0;
    std::function<void(Collider&)> onEnter;

private:
    std::vector<std::string>& _journal;
};

class PhysicsSystemTest : public ::testing::Test {
protected:
    // The layer table belongs to the engine: each fresh engine starts with every pair on.
    void TearDown() override { testing::EngineHarness::ResetEngine(); }

    // A root element of the given size centred at `centre`, with a collider of the same size.
    SceneObject& Box(const std::string& name, Vector2 centre, Vector2 size, bool hasBody,
                     SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(name, parent);
        object.Transform().SetSizeDelta(size);
        object.Transform().SetAnchoredPosition(centre);
        object.AddComponent<BoxCollider>().SetSize(Vector3(size, 1));
        if (hasBody) {
            object.AddComponent<Rigidbody>();
        }
        object.AddComponent<Recorder>(journal);
        return object;
    }
    static Recorder& RecorderOf(SceneObject& object) { return *object.GetComponent<Recorder>(); }

    testing::EngineHarness harness;
    std::vector<std::string> journal;
};

TEST_F(PhysicsSystemTest, AContactIsReportedOnceToBothSidesAndEndsOnce) {
    SceneObject& cover = Box("Cover", {0, 0}, {100, 100}, false);
    SceneObject& target = Box("Target", {300, 0}, {100, 100}, true);
    harness.RunFrames(3);
    EXPECT_TRUE(journal.empty());

    target.Transform().SetAnchoredPosition({90, 0});  // 10 units of overlap
    harness.RunFrames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"Cover+Target", "Target+Cover"}));

    target.Transform().SetAnchoredPosition({100, 0});  // edges touch: no overlap
    harness.RunFrames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"Cover+Target", "Target+Cover", "Cover-Target",
                                                 "Target-Cover"}));
    EXPECT_EQ(RecorderOf(cover).enters, 1);
    EXPECT_EQ(RecorderOf(target).exits, 1);
    EXPECT_EQ(PhysicsSystem::Instance().ContactCount(), 0u);
}

TEST_F(PhysicsSystemTest, OnlyPairsWithABodyOnOneSideAndCollidingLayersReport) {
    struct Case {
        const char* name;
        bool firstBody;
        bool secondBody;
        bool isLayerPairOn;
        bool sameBody;  // the second box is a child of the first, sharing its body
        int expectedEnters;
    };
    const Case cases[] = {
        {"no bodies", false, false, true, false, 0},
        {"body on one side", true, false, true, false, 1},
        {"bodies on both sides", true, true, true, false, 1},
        {"layer pair switched off", true, true, false, false, 0},
        {"two parts of one body", true, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SceneObject& first = Box("First", {0, 0}, {50, 50}, c.firstBody);
        first.SetLayer(8);
        SceneObject& second =
            Box("Second", {10, 10}, {50, 50}, c.secondBody, c.sameBody ? &first : nullptr);
        second.SetLayer(3);
        Physics::SetLayerCollision(3, 8, c.isLayerPairOn);
        harness.RunFrames(2);
        EXPECT_EQ(RecorderOf(first).enters, c.expectedEnters);
        EXPECT_EQ(RecorderOf(second).enters, c.expectedEnters);
        testing::EngineHarness::ResetEngine();
    }
}

TEST_F(PhysicsSystemTest, SwitchingOffDeactivatingOrDestroyingEndsTheContactAtOnce) {
    SceneObject& cover = Box("Cover", {0, 0}, {100, 100}, false);
    SceneObject& target = Box("Target", {20, 0}, {100, 100}, true);
    harness.RunFrame();
    ASSERT_EQ(journal.size(), 2u);

    cover.GetComponent<BoxCollider>()->SetEnabled(false);  // exit inside this call
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[2], "Cover-Target");
    EXPECT_EQ(journal[3], "Target-Cover");
    harness.RunFrames(3);
    EXPECT_EQ(journal.size(), 4u);

    cover.GetComponent<BoxCollider>()->SetEnabled(true);
    harness.RunFrame();
    EXPECT_EQ(RecorderOf(target).enters, 2);

    cover.SetActive(false);
    EXPECT_EQ(RecorderOf(target).exits, 2);
    cover.SetActive(true);
    harness.RunFrame();
    EXPECT_EQ(RecorderOf(target).enters, 3);

    // The destroyed side still exists when both hear the exit at the end of the frame.
    cover.Destroy();
    EXPECT_EQ(RecorderOf(target).exits, 2);
    harness.RunFrame();
    EXPECT_EQ(RecorderOf(target).exits, 3);
    EXPECT_EQ(journal.back(), "Target-Cover");
    harness.RunFrames(2);
    EXPECT_EQ(RecorderOf(target).enters, 3);
    EXPECT_EQ(PhysicsSystem::Instance().ContactCount(), 0u);
}

// The count-of-covers pattern: an element stays covered until every cover has left.
TEST_F(PhysicsSystemTest, TwoCoversMustBothLeaveBeforeTheTargetIsFree) {
    SceneObject& target = Box("Target", {0, 0}, {100, 100}, true);
    SceneObject& left = Box("Left", {-400, 0}, {100, 100}, false);
    SceneObject& right = Box("Right", {400, 0}, {100, 100}, false);
    Recorder& recorder = RecorderOf(target);
    auto covers = [&] { return recorder.enters - recorder.exits; };
    harness.RunFrame();
    EXPECT_EQ(covers(), 0);
    left.Transform().SetAnchoredPosition({-60, 0});
    harness.RunFrame();
    EXPECT_EQ(covers(), 1);
    right.Transform().SetAnchoredPosition({60, 0});
    harness.RunFrame();
    EXPECT_EQ(covers(), 2);
    left.Transform().SetAnchoredPosition({-400, 0});
    harness.RunFrame();
    EXPECT_EQ(covers(), 1);
    right.SetActive(false);
    EXPECT_EQ(covers(), 0);
}

TEST_F(PhysicsSystemTest, AHandlerThatEndsTheContactDuringEnterLeavesBothSidesPaired) {
    SceneObject& first = Box("A", {0, 0}, {100, 100}, true);
    SceneObject& second = Box("B", {10, 0}, {100, 100}, false);
    // A has the lower id, so it hears the enter first and switches B's collider off.
    RecorderOf(first).onEnter = [&](Collider& other) { other.SetEnabled(false); };
    harness.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A+B", "A-B"}));
    EXPECT_EQ(RecorderOf(second).enters, 0);
    EXPECT_EQ(RecorderOf(second).exits, 0);
}

// Contacts are recorded before they are told, so a notification lost to one handler's fault
// would never come again: the fault stays with that handler.
TEST_F(PhysicsSystemTest, AThrowingHandlerIsReportedAndEveryOtherSideStillHears) {
    core::LogCapture errors;
    core::AnalyticsCapture reports;
    SceneObject& cover = Box("Cover", {0, 0}, {100, 100}, false);
    Box("Target", {10, 0}, {100, 100}, true);
    Box("Left", {500, 0}, {100, 100}, false);
    Box("Right", {510, 0}, {100, 100}, true);
    RecorderOf(cover).onEnter = [](Collider&) { throw std::runtime_error("enter broke"); };
    harness.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Cover+Target", "Target+Cover", "Left+Right",
                                                 "Right+Left"}));
    EXPECT_EQ(errors.CountContaining(core::LogLevel::Exception, "enter broke"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

TEST_F(PhysicsSystemTest, ShapesFollowTheirElementsScaleAndRotation) {
    SceneObject& still = Box("Still", {0, 0}, {100, 20}, true);  // x −50..50, y −10..10
    SceneObject& bar = Box("Bar", {0, 100}, {20, 100}, false);   // x −10..10, y 50..150
    Recorder& recorder = RecorderOf(still);
    harness.RunFrame();
    EXPECT_EQ(recorder.enters, 0);

    bar.Transform().SetLocalScale(Vector2{1, 2});  // about its centre: y 0..200
    harness.RunFrame();
    EXPECT_EQ(recorder.enters, 1);
    bar.Transform().SetLocalScale(Vector2{1, 1});
    harness.RunFrame();
    EXPECT_EQ(recorder.exits, 1);

    bar.Transform().SetAnchoredPosition({0, 40});  // upright: y −10..90
    harness.RunFrame();
    EXPECT_EQ(recorder.enters, 2);
    bar.Transform().SetLocalRotation(90);  // lying: y 30..50
    harness.RunFrame();
    EXPECT_EQ(recorder.exits, 2);
}

// Canvases of different scales meet on the screen: a scaled canvas's 200 units are 100 pixels.
TEST_F(PhysicsSystemTest, CollidersOnCanvasesOfDifferentScalesMeetInScreenPixels) {
    render::Screen::Instance().Reset();  // 540 × 960: the scaler's factor is 0.5
    SceneObject& scaled = SceneObject::Create("Scaled");
    scaled.AddComponent<ui::CanvasScaler>();
    scaled.AddComponent<ui::Canvas>();
    SceneObject& plain = SceneObject::Create("Plain");
    plain.AddComponent<ui::Canvas>().SetSortingOrder(1);
    auto place = [](SceneObject& box, Vector2 bottomLeft) {
        box.Transform().SetAnchors({0, 0}, {0, 0});
        box.Transform().SetPivot({0.5f, 0.5f});
        box.Transform().SetAnchoredPosition(bottomLeft + Vector2{50, 50});
    };
    SceneObject& ad = Box("Ad", {}, {100, 100}, true, &scaled);
    place(ad, {200, 200});  // units: pixels 100..150 on both axes
    SceneObject& cover = Box("Cover", {}, {100, 100}, false, &plain);
    place(cover, {140, 140});  // pixels 140..240: overlaps 140..150
    harness.RunFrame();
    EXPECT_EQ(RecorderOf(ad).enters, 1);
    place(cover, {150, 150});  // edge to edge on the screen, though 150 < 200 in the ad's units
    harness.RunFrame();
    EXPECT_EQ(RecorderOf(ad).exits, 1);
}

}  // namespace
}  // namespace engine::physics
