/*
 * Pins down the order in which hooks reach components by letting recording components write to one
 * journal and comparing it with an exact list. Awake, OnEnable and OnDisable are expected as soon
 * as the call that causes them returns, while Start, Update and LateUpdate need a frame from the
 * harness. Entries pile up across calls, so a test clears the journal where it wants to see one
 * phase alone. Further tests cover throwing hooks and lookups through the object tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "recording_component.h"
#include "support/engine_harness.h"

namespace engine::scene {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::RecordingComponent;

// Members are destroyed in reverse order of declaration, so the journal must stay declared before
// the harness: recording components keep a reference to it.
class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the harness, whose teardown still runs hooks
    engine::testing::EngineHarness harness;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateOnlyWhileActive) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& hidden = SceneObject::Create("hidden", &root);
    // Switched off before the leaf exists, so the leaf is born into an inactive hierarchy and
    // OnEnable is held back.
    hidden.SetActive(false);
    SceneObject& leaf = SceneObject::Create("leaf", &hidden);
    leaf.AddComponent<RecordingComponent>(journal, "leaf");
    EXPECT_THAT(journal, ElementsAre("leaf.Awake"));  // created, but not enabled

    harness.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("leaf.Awake"));  // an inactive subtree gets no frames

    hidden.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("leaf.Awake", "leaf.OnEnable"));
    journal.clear();
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("leaf.Start", "leaf.Update", "leaf.LateUpdate"));

    journal.clear();
    // Deactivation reaches the leaf two levels down, through an object whose own flag stays on.
    // The frame run meanwhile adds nothing, which is why OnDisable is followed directly by
    // OnEnable below.
    root.SetActive(false);
    harness.RunFrame();
    root.SetActive(true);
    harness.RunFrame();
    // Re-activation resumes the frames; Start does not run again.
    EXPECT_THAT(journal,
                ElementsAre("leaf.OnDisable", "leaf.OnEnable", "leaf.Update", "leaf.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledComponentsGetNoFramesAndStartWaitsForEnabling) {
    SceneObject& object = SceneObject::Create("object");
    auto& component = object.AddComponent<RecordingComponent>(journal, "c");
    // The object is active, so adding the component has already enabled it. Disabling it before a
    // frame has run leaves Start pending.
    component.SetEnabled(false);
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable"));
    EXPECT_FALSE(component.IsStarted());

    journal.clear();
    component.SetEnabled(true);
    component.SetEnabled(true);  // no change, no second OnEnable
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, CreatedHookRunsInsideInstantiateEvenForAnInactiveTemplate) {
    // A template is a callable that builds a tree under the given parent and returns its root. It
    // has to pass the parent on to Create, or the instance would not hang under the canvas.
    Template popup = [this](SceneObject* parent) -> SceneObject& {
        SceneObject& root = SceneObject::Create("popup", parent);
        root.SetActive(false);
        SceneObject& body = SceneObject::Create("body", &root);
        body.AddComponent<RecordingComponent>(journal, "body");
        // Marks the end of the template's body: an Awake entry before it shows that the hook ran
        // inside AddComponent and did not wait for Instantiate to return.
        journal.push_back("template done");
        return root;
    };
    SceneObject& canvas = SceneObject::Create("canvas");
    SceneObject& instance = Instantiate(popup, &canvas);
    EXPECT_EQ(instance.Parent(), &canvas);
    EXPECT_THAT(journal, ElementsAre("body.Awake", "template done"));

    SceneObject& second = Instantiate(popup, &canvas);  // a fresh tree each time
    EXPECT_NE(&second, &instance);
    EXPECT_EQ(canvas.ChildCount(), 2u);
    // Both instances still have an inactive root, so this frame adds no entry and the journal
    // holds just the two creation pairs.
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("body.Awake", "template done", "body.Awake", "template done"));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndNewComponentsStartNextFrame) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent);
    // Created child first: it updates first although its parent comes first in the tree.
    auto& first = child.AddComponent<RecordingComponent>(journal, "child");
    parent.AddComponent<RecordingComponent>(journal, "parent");
    bool isAdded = false;
    // The new component is added in the middle of the update pass. The flag limits this to the
    // first frame; without it every later frame would add one more.
    first.onUpdate = [this, &parent, &isAdded] {
        if (!isAdded) {
            isAdded = true;
            parent.AddComponent<RecordingComponent>(journal, "late");
        }
    };
    harness.RunFrame();
    // Both Starts run before the first Update. The late component gets Awake and OnEnable at once,
    // inside the child's Update, but is left out of the rest of this frame, LateUpdate included.
    EXPECT_THAT(journal, ElementsAre("child.Awake", "child.OnEnable", "parent.Awake",
                                     "parent.OnEnable", "child.Start", "parent.Start",
                                     "child.Update", "late.Awake", "late.OnEnable", "parent.Update",
                                     "child.LateUpdate", "parent.LateUpdate"));
    journal.clear();
    harness.RunFrame();
    // The late component's Start comes ahead of all updates of the frame, and as the newest
    // component it then runs last in both passes.
    EXPECT_THAT(journal, ElementsAre("late.Start", "child.Update", "parent.Update", "late.Update",
                                     "child.LateUpdate", "parent.LateUpdate", "late.LateUpdate"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisablesTheSubtree) {
    SceneObject& shelf = SceneObject::Create("shelf");
    shelf.SetActive(false);
    SceneObject& item = SceneObject::Create("item");
    SceneObject& label = SceneObject::Create("label", &item);
    label.AddComponent<RecordingComponent>(journal, "label");
    // Drops the Awake and OnEnable entries of the setup, so only the effects of reparenting
    // remain.
    journal.clear();

    // The label's own flag is untouched; it becomes inactive only because an ancestor now is.
    // Moving the item back to the top level is therefore enough to enable it again.
    item.SetParent(&shelf);
    EXPECT_FALSE(label.IsActiveInHierarchy());
    EXPECT_TRUE(label.IsActiveSelf());
    EXPECT_THAT(journal, ElementsAre("label.OnDisable"));
    item.SetParent(nullptr);
    EXPECT_TRUE(label.IsActiveInHierarchy());
    EXPECT_THAT(journal, ElementsAre("label.OnDisable", "label.OnEnable"));
}

class ThrowingComponent : public Component {
protected:
    void Update() override { throw std::runtime_error("broken update"); }
};

TEST_F(LifecycleTest, AThrowingHookIsLoggedReportedAndTheFrameGoesOn) {
    core::LogCapture log;
    core::AnalyticsCapture analytics;
    SceneObject& object = SceneObject::Create("object");
    object.AddComponent<ThrowingComponent>();
    // Added after the throwing component and so updated after it: its entries prove that the pass
    // goes on beyond the exception. Two reports in two frames also show that the failing component
    // is not switched off.
    object.AddComponent<RecordingComponent>(journal, "after");
    harness.RunFrames(2);
    EXPECT_EQ(log.CountContaining(core::LogLevel::Exception, "broken update"), 2u);
    EXPECT_EQ(analytics.Count("unhandled_exception"), 2u);
    EXPECT_THAT(journal, ElementsAre("after.Awake", "after.OnEnable", "after.Start", "after.Update",
                                     "after.LateUpdate", "after.Update", "after.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentLookupsFollowTheTree) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& off = SceneObject::Create("off", &root);
    off.SetActive(false);
    SceneObject& deep = SceneObject::Create("deep", &off);
    auto& hidden = deep.AddComponent<RecordingComponent>(journal, "hidden");
    SceneObject& on = SceneObject::Create("on", &root);
    auto& shown = on.AddComponent<RecordingComponent>(journal, "shown");
    auto& second = on.AddComponent<RecordingComponent>(journal, "second");

    // GetComponent looks at the object itself and not below it, and the root carries no recording
    // component.
    EXPECT_EQ(root.GetComponent<RecordingComponent>(), nullptr);
    // By default the search passes over inactive subtrees, so it skips the hidden component
    // although that branch comes first. Passing true includes it, and then it is found first.
    EXPECT_EQ(root.GetComponentInChildren<RecordingComponent>(), &shown);
    EXPECT_EQ(root.GetComponentInChildren<RecordingComponent>(true), &hidden);
    EXPECT_THAT(on.GetComponents<RecordingComponent>(), ElementsAre(&shown, &second));
    EXPECT_THAT(root.GetComponentsInChildren<RecordingComponent>(true),
                ElementsAre(&hidden, &shown, &second));
    // The upward search begins at the object itself, so this finds a component on the starting
    // object, even in an inactive branch. From an object without one it climbs to the nearest
    // ancestor that has it.
    EXPECT_EQ(deep.GetComponentInParent<RecordingComponent>(), &hidden);
    EXPECT_EQ(shown.GetComponent<RecordingComponent>(), &shown);
    SceneObject& below = SceneObject::Create("below", &on);
    EXPECT_EQ(below.GetComponentInParent<RecordingComponent>(), &shown);
    EXPECT_EQ(Scene::Instance().FindRoot("root"), &root);
    EXPECT_EQ(Scene::Instance().FindRoot("nothing"), nullptr);
}

}  // namespace
}  // namespace engine::scene
