/*
 * Checks how anchors, pivot, position and size delta become local and world rectangles, and when
 * components are told that their size changed. The geometry tests run no frames: they set values
 * and read the results straight back. Notifications wait for the size step of a frame, so their
 * fixture adds watchers to objects and a helper that runs one frame and returns only the size
 * entries. Both fixtures share the journal and the harness.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "recording_component.h"
#include "support/engine_harness.h"

namespace engine::scene {
namespace {

using math::Rect;
using math::Vector2;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares field by field, so a failure names the coordinate that is off. The tolerance absorbs
// float rounding, for example from a rotation by 90 degrees, whose cosine is not exactly zero in
// floating point.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

class RectTransformTest : public ::testing::Test {
protected:
    testing::Journal journal;  // outlives the harness, whose teardown still runs hooks

    // A 200 × 100 root whose local space is world space: its rect is (0, 0, 200, 100).
    SceneObject& MakeRoot() {
        // Pivot (0, 0) is what puts the rect's corner on the local origin; with a centred pivot
        // the same size would give a local rect starting at (-100, -50).
        SceneObject& root = SceneObject::Create("root");
        root.Transform().SetPivot({0, 0});
        root.Transform().SetSizeDelta({200, 100});
        return root;
    }

    engine::testing::EngineHarness harness;
};

TEST_F(RectTransformTest, PlacesAnElementFromAnchorsPivotPositionAndSizeDelta) {
    struct Case {
        const char* name;
        // Anchors are fractions of the parent's rect and the pivot is a fraction of the element's
        // own rect, which may lie outside 0 to 1. Position and size delta are in units.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect local, world;
    };
    // Size is the anchor span times the parent's size plus the size delta. The pivot sits at the
    // anchor span's point for that pivot fraction, plus the anchored position. For the top bar:
    // width 1 · 200 + 0 = 200, height 0 · 100 + 30 = 30, pivot at (0.5 · 200, 1 · 100 − 10) =
    // (100, 90). Subtracting pivot times size, (100, 30), gives the world corner (0, 60).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {-50, -50, 100, 100},
         {50, 0, 100, 100}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {30, 40},
         {0, 0, 30, 40},
         {10, 20, 30, 40}},
        {"top-right corner, pivot at its own top right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {20, 10},
         {-20, -10, 20, 10},
         {175, 85, 20, 10}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-100, -50, 200, 100},
         {0, 0, 200, 100}},
        {"stretched with a 10 margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-90, -40, 180, 80},
         {10, 10, 180, 80}},
        {"top bar, 30 high, 10 below the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 30},
         {-100, -30, 200, 30},
         {0, 60, 200, 30}},
        {"anchor box in the lower middle",
         {0.25f, 0},
         {0.75f, 0.5f},
         {0, 0},
         {0, 0},
         {10, 0},
         {0, 0, 110, 50},
         {50, 0, 110, 50}},
        {"pivot outside the rect",
         {0, 0},
         {0, 0},
         {2, -1},
         {100, 50},
         {10, 10},
         {-20, 10, 10, 10},
         {80, 60, 10, 10}},
    };
    SceneObject& root = MakeRoot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements of earlier cases stay under the root as siblings. That does no harm, since
        // placement depends on the parent's rect and not on other children.
        SceneObject& element = SceneObject::Create(c.name, &root);
        RectTransform& t = element.Transform();
        t.SetAnchors(c.anchorMin, c.anchorMax);
        t.SetPivot(c.pivot);
        t.SetAnchoredPosition(c.anchoredPosition);
        t.SetSizeDelta(c.sizeDelta);
        ExpectRectNear(t.Rect(), c.local);
        ExpectRectNear(t.WorldRect(), c.world);
        // The pivot point is the local origin.
        Vector2 pivotWorld = t.TransformPoint({0, 0});
        EXPECT_NEAR(pivotWorld.x, t.Position().x, 1e-4);
        EXPECT_NEAR(pivotWorld.y, t.Position().y, 1e-4);
    }
}

TEST_F(RectTransformTest, NestedParentsRotationAndScaleCompose) {
    // The root's pivot is centred: its children still measure from its rect's corner.
    SceneObject& root = SceneObject::Create("root");
    // The pivot at (100, 50) with a size of 200 × 100 puts the root's rect at (0, 0) to (200, 100)
    // in world space, the same area as in the other tests.
    root.Transform().SetAnchoredPosition({100, 50});
    root.Transform().SetSizeDelta({200, 100});
    SceneObject& panel = SceneObject::Create("panel", &root);
    panel.Transform().SetAnchors({0, 0}, {1, 1});
    panel.Transform().SetSizeDelta({-40, -20});  // (20, 10) to (180, 90)
    SceneObject& corner = SceneObject::Create("corner", &panel);
    corner.Transform().SetAnchors({0, 0}, {0, 0});
    corner.Transform().SetPivot({0, 0});
    corner.Transform().SetSizeDelta({10, 10});
    ExpectRectNear(corner.Transform().WorldRect(), {20, 10, 10, 10});

    SceneObject& spinner = SceneObject::Create("spinner", &panel);
    spinner.Transform().SetSizeDelta({40, 20});
    spinner.Transform().SetLocalRotation(90);
    // The spinner is centred on (100, 50). A quarter turn swaps its 40 × 20 extent, so the world
    // rect, the box around the turned corners, runs from (90, 30) to (110, 70).
    ExpectRectNear(spinner.Transform().WorldRect(), {90, 30, 20, 40});
    auto corners = spinner.Transform().WorldCorners();
    // Bottom-left, top-left, top-right, bottom-right of the element, turned a quarter left.
    EXPECT_NEAR(corners[0].x, 110, 1e-4);
    // The bottom-left corner lies at (-20, -10) from the pivot. Turned left by 90 degrees, (x, y)
    // becomes (-y, x), here (10, -20), which added to (100, 50) gives (110, 30).
    EXPECT_NEAR(corners[0].y, 30, 1e-4);
    EXPECT_NEAR(corners[1].x, 90, 1e-4);
    EXPECT_NEAR(corners[1].y, 30, 1e-4);

    panel.Transform().SetLocalScale(Vector2{2, 2});  // about the panel's pivot, (100, 50)
    // The corner element starts at (20, 10), which is (-80, -40) from the panel's pivot. Doubled,
    // that is (-160, -80), so it lands on (-60, -30), and its own size doubles as well.
    ExpectRectNear(corner.Transform().WorldRect(), {-60, -30, 20, 20});
    Vector2 world = corner.Transform().TransformPoint({5, 5});
    // The round trip has to undo the panel's scale as well as the offsets: (5, 5) maps to (-50,
    // -20) in world space and back.
    Vector2 back = corner.Transform().InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);

    // The position given is in world space, so it must be converted through the scaled panel: the
    // world origin is (-100, -50) from the panel's pivot, which is (-50, -25) in panel units.
    spinner.Transform().SetPosition({0, 0});
    EXPECT_NEAR(spinner.Transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(spinner.Transform().Position().y, 0, 1e-4);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsThePivotWhereItIs) {
    SceneObject& root = MakeRoot();
    RectTransform& t = SceneObject::Create("element", &root).Transform();
    t.SetAnchors({0.25f, 0}, {0.75f, 1});  // anchor box 100 × 100
    t.SetPivot({0, 1});
    t.SetAnchoredPosition({7, -3});
    Vector2 pivotBefore = t.Position();

    // The wanted size is reached by changing the size delta alone: 150 − 100 = 50 across and 40 −
    // 100 = −60 down. The anchored position stays, so the pivot, here the top left corner, does
    // not move.
    t.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    t.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(t.SizeDelta(), Vector2(50, -60));
    EXPECT_EQ(t.Rect().Size(), Vector2(150, 40));
    EXPECT_EQ(t.Position(), pivotBefore);
    EXPECT_EQ(t.AnchoredPosition(), Vector2(7, -3));
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsMoveOneSideAtATime) {
    SceneObject& root = MakeRoot();
    RectTransform& t = SceneObject::Create("element", &root).Transform();
    t.SetAnchors({0, 0}, {1, 1});
    // The minimum offset runs from the lower left anchor to the lower left corner, the maximum
    // offset from the upper right anchor to the upper right corner. The corners land on (10, 5)
    // and (180, 85), so the rect is 170 × 80.
    t.SetOffsetMin({10, 5});
    t.SetOffsetMax({-20, -15});
    ExpectRectNear(t.WorldRect(), {10, 5, 170, 80});
    EXPECT_EQ(t.OffsetMin(), Vector2(10, 5));
    EXPECT_EQ(t.OffsetMax(), Vector2(-20, -15));

    RectTransform& row = SceneObject::Create("row", &root).Transform();
    // Each call fixes one axis and leaves the other alone. Top inset 10 with height 30 puts the
    // lower edge at 100 − 10 − 30 = 60, and the later call for the right edge moves x to 200 − 0 −
    // 20 = 180 while y stays 60.
    row.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    row.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 50);
    ExpectRectNear(row.WorldRect(), {5, 60, 50, 30});
    row.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 20);
    ExpectRectNear(row.WorldRect(), {180, 60, 20, 30});
}

TEST_F(RectTransformTest, VersionChangesOnlyWhenGeometryChanges) {
    SceneObject& root = MakeRoot();
    RectTransform& t = SceneObject::Create("element", &root).Transform();
    // The version is compared only for equality: a caller can keep it and recompute when it
    // differs, without relying on how far it moves.
    uint64_t version = t.Version();
    t.SetAnchoredPosition({0, 0});  // unchanged: returns early
    root.Transform().SetSizeDelta({200, 100});
    EXPECT_EQ(t.Version(), version);
    root.Transform().SetAnchoredPosition({1, 0});  // moves the child in world space
    EXPECT_NE(t.Version(), version);
    version = t.Version();
    // The pivot is already centred by default, so this setter too leaves the version alone.
    t.SetPivot({0.5f, 0.5f});
    EXPECT_EQ(t.Version(), version);
}

class SizeNotificationTest : public RectTransformTest {
protected:
    testing::RecordingComponent& Watch(SceneObject& object, const std::string& tag) {
        auto& watcher = object.AddComponent<testing::RecordingComponent>(journal, tag);
        // Silences Update and LateUpdate, which would otherwise add entries in every frame; the
        // other hooks are still recorded.
        watcher.isRecordingFrames = false;
        return watcher;
    }
    // Runs a frame and returns what the size step told.
    testing::Journal Frame() {
        // Throws away whatever setup wrote before the frame, so the result covers this frame only.
        journal.clear();
        harness.RunFrame();
        testing::Journal sizes;
        for (const auto& entry : journal) {
            if (entry.ends_with(".Size")) {
                sizes.push_back(entry);
            }
        }
        return sizes;
    }
};

TEST_F(SizeNotificationTest, FiresInTheSizeStepOnlyWhenTheSizeReallyChanged) {
    SceneObject& root = MakeRoot();
    SceneObject& fixed = SceneObject::Create("fixed", &root);
    SceneObject& stretched = SceneObject::Create("stretched", &root);
    stretched.Transform().SetAnchors({0, 0}, {1, 1});
    stretched.Transform().SetSizeDelta({0, 0});
    Watch(fixed, "fixed");
    Watch(stretched, "stretched");
    // The stretched element went from its initial 100 × 100 to 200 × 100 after it was created, and
    // that counts as a change. The fixed one still has its initial size.
    EXPECT_THAT(Frame(), ElementsAre("stretched.Size"));  // set up after creation
    EXPECT_THAT(Frame(), IsEmpty());

    fixed.Transform().SetAnchoredPosition({30, 30});
    fixed.Transform().SetPivot({0, 0});
    fixed.Transform().SetLocalScale(Vector2{2, 2});
    EXPECT_THAT(Frame(), IsEmpty());  // moved and scaled, same rect size

    fixed.Transform().SetSizeDelta({50, 50});
    // The step looks at the size it finds when it runs, not at the number of setter calls, so a
    // detour that ends at the old size goes unnoticed.
    fixed.Transform().SetSizeDelta({100, 100});  // and back, within the frame
    EXPECT_THAT(Frame(), IsEmpty());

    root.Transform().SetSizeDelta({300, 100});  // a parent's change reaches stretched children
    EXPECT_THAT(Frame(), ElementsAre("stretched.Size"));

    // The last Frame call left its own size entry behind, which would make the check before the
    // next frame fail.
    journal.clear();
    stretched.Transform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 10);
    EXPECT_THAT(journal, IsEmpty());  // not at once
    EXPECT_THAT(Frame(), ElementsAre("stretched.Size"));
}

TEST_F(SizeNotificationTest, ReparentingAndReactivationAreCausesToo) {
    SceneObject& root = MakeRoot();
    SceneObject& wide = SceneObject::Create("wide");
    wide.Transform().SetSizeDelta({500, 500});
    SceneObject& element = SceneObject::Create("element", &root);
    element.Transform().SetAnchors({0, 0}, {1, 1});
    element.Transform().SetSizeDelta({0, 0});
    Watch(element, "element");
    // Uses up the notification that the setup causes, so the next one can only come from the
    // reparenting.
    Frame();

    element.SetParent(&wide);
    EXPECT_THAT(Frame(), ElementsAre("element.Size"));

    element.SetActive(false);
    // The size falls from 500 × 500 to 200 × 100 while the element is inactive. The change is held
    // back, not lost.
    element.SetParent(&root);
    EXPECT_THAT(Frame(), IsEmpty());  // an inactive element is not told...
    element.SetActive(true);
    EXPECT_THAT(Frame(), ElementsAre("element.Size"));  // ...until it is active again
}

TEST_F(SizeNotificationTest, AHandlerThatResizesIsToldAgainInTheSameStep) {
    SceneObject& root = MakeRoot();
    SceneObject& child = SceneObject::Create("child", &root);
    child.Transform().SetAnchors({0, 0}, {1, 1});
    child.Transform().SetSizeDelta({0, 0});
    Frame();

    class Shrinker : public Component {
    protected:
        // The second call sets the same size again, which changes nothing, so the step can come to
        // rest. A handler that chose a new size on each call would keep causing further calls.
        void OnRectTransformDimensionsChange() override {
            ++calls;
            // A fitter reacting to its own size: it settles at 150 wide.
            Transform().SetSizeDelta({150, 100});
        }

    public:
        int calls = 0;
    };
    auto& shrinker = root.AddComponent<Shrinker>();
    root.Transform().SetSizeDelta({250, 100});
    Watch(child, "child");
    // The child is told once, with the size the step settled on.
    EXPECT_THAT(Frame(), ElementsAre("child.Size"));
    EXPECT_EQ(shrinker.calls, 2);  // 250 wide, then 150 wide
    // The child is stretched with a zero size delta, so its size follows the root's settled size
    // exactly.
    EXPECT_EQ(child.Transform().Rect().Size(), Vector2(150, 100));
}

}  // namespace
}  // namespace engine::scene
