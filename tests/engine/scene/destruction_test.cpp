/*
 * Checks when destroyed scene objects really go away and which hooks run on the way. Destroy only
 * marks an object; the end of the frame then runs the hooks, removes the subtree and turns weak
 * handles to it missing. DestroyImmediate and Scene::Clear do the same at once and are used here
 * outside a frame. Recording components write each hook call as "tag.Hook" to a shared journal, so
 * a test runs frames on the harness and compares the journal with the expected order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "recording_component.h"
#include "support/engine_harness.h"

namespace engine::scene {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::RecordingComponent;

class DestructionTest : public ::testing::Test {
protected:
    // Adds a component that leaves Update and LateUpdate out of the journal, while Awake,
    // OnEnable, Start, OnDisable and OnDestroy are still written. It returns the component so that
    // a hook can be set in the same statement.
    RecordingComponent& Quiet(SceneObject& object, const std::string& tag) {
        auto& component = object.AddComponent<RecordingComponent>(journal, tag);
        component.isRecordingFrames = false;
        return component;
    }

    Journal journal;  // outlives the harness, whose teardown still runs hooks
    // Members are destroyed in reverse order of declaration, so this one has to stay below the
    // journal.
    engine::testing::EngineHarness harness;
};

TEST_F(DestructionTest, ALoopOverChildrenStaysValidAndHandlesGoMissingAfterTheFrame) {
    SceneObject& list = SceneObject::Create("list");
    std::vector<ObjectRef<SceneObject>> refs;
    for (int i = 0; i < 5; ++i) {
        refs.push_back(SceneObject::Create("item" + std::to_string(i), &list).Weak());
    }
    auto& driver = list.AddComponent<RecordingComponent>(journal, "driver");
    driver.isRecordingFrames = false;
    std::vector<std::string> seen;
    driver.onUpdate = [&] {
        // Lets the hook do its work in the first update only.
        if (!seen.empty()) {
            return;
        }
        // Destroys items 0, 2 and 4 while walking by index. If Destroy removed the child at once,
        // item1 would move to index 0 and the pass with i = 1 would see item2, so seen would have
        // gaps.
        for (size_t i = 0; i < list.ChildCount(); ++i) {
            seen.push_back(list.Child(i).Name());
            if (i % 2 == 0) {
                Destroy(list.Child(i));
            }
        }
        EXPECT_EQ(list.ChildCount(), 5u);  // still in the tree until the frame ends
        EXPECT_TRUE(refs[0]);
        EXPECT_TRUE(refs[0]->IsDestroyed());
    };
    harness.RunFrame();
    EXPECT_THAT(seen, ElementsAre("item0", "item1", "item2", "item3", "item4"));
    ASSERT_EQ(list.ChildCount(), 2u);
    EXPECT_EQ(list.Child(0).Name(), "item1");
    EXPECT_EQ(list.Child(1).Name(), "item3");
    EXPECT_FALSE(refs[0]);
    EXPECT_EQ(refs[2].Get(), nullptr);
    EXPECT_TRUE(refs[1].IsAlive());
    EXPECT_FALSE(refs[1]->IsDestroyed());
}

// Pre-order (an object, then its children in order): first every OnDisable, then every
// OnDestroy; the parent is told its children changed as the subtree leaves.
TEST_F(DestructionTest, OnDisableThenOnDestroyRunInTreeOrderAtTheEndOfTheFrame) {
    SceneObject& page = SceneObject::Create("page");
    SceneObject& header = SceneObject::Create("header", &page);
    SceneObject& title = SceneObject::Create("title", &header);
    SceneObject& body = SceneObject::Create("body", &page);
    // Switched off before it gets its component, so that the component is never enabled and owes
    // no OnDisable later.
    body.SetActive(false);
    Quiet(page, "page");
    Quiet(header, "header");
    Quiet(title, "title");
    Quiet(body, "body");
    // This frame gets the Start calls of the page out of the way. After the clear, the journal
    // holds only what the trigger and the destruction write.
    harness.RunFrame();
    journal.clear();

    auto& trigger = SceneObject::Create("trigger").AddComponent<RecordingComponent>(journal, "t");
    trigger.isRecordingFrames = false;
    trigger.onUpdate = [&] {
        // The mark is set as soon as Destroy is called, so this check keeps the request from being
        // made twice.
        if (!page.IsDestroyed()) {
            page.Destroy();
            journal.push_back("destroy requested");
        }
    };
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("t.Awake", "t.OnEnable", "t.Start", "destroy requested",
                                     "page.OnDisable", "header.OnDisable", "title.OnDisable",
                                     // body was inactive: it had nothing to disable
                                     "page.OnDestroy", "header.OnDestroy", "title.OnDestroy",
                                     "body.OnDestroy"));
}

TEST_F(DestructionTest, ADestroyedObjectGetsNoMoreFrameCallsButOthersStillRun) {
    SceneObject& killer = SceneObject::Create("killer");
    SceneObject& victim = SceneObject::Create("victim");
    SceneObject& victimChild = SceneObject::Create("child", &victim);
    auto& k = killer.AddComponent<RecordingComponent>(journal, "killer");
    victim.AddComponent<RecordingComponent>(journal, "victim");
    victimChild.AddComponent<RecordingComponent>(journal, "child");
    harness.RunFrame();
    journal.clear();

    // The hook is set after the first frame, in which all three ran normally. The killer was
    // created first and updates first, so the victim and its child lose their Update in the very
    // same frame, although only the parent was destroyed.
    k.onUpdate = [&] { victim.Destroy(); };
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("killer.Update", "killer.LateUpdate", "victim.OnDisable",
                                     "child.OnDisable", "victim.OnDestroy", "child.OnDestroy"));
    EXPECT_EQ(Scene::Instance().RootCount(), 1u);
}

TEST_F(DestructionTest, DestructionRequestedByOnDestroyHappensInTheSameFrame) {
    SceneObject& first = SceneObject::Create("first");
    SceneObject& second = SceneObject::Create("second");
    auto ref = second.Weak();
    // The second object gets marked while the end of the frame is already working through the
    // first. That step must pick up new marks until none are left, or second would survive into
    // the next frame.
    Quiet(first, "first").onDestroy = [&] { second.Destroy(); };
    Quiet(second, "second");
    first.Destroy();  // outside a frame: still waits for the end of the next one
    EXPECT_EQ(Scene::Instance().RootCount(), 2u);
    harness.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Scene::Instance().RootCount(), 0u);
    // There is no "first.Start": the object was marked before its first frame, and a marked object
    // isn't started. The second one was still unmarked at that point and gets its Start.
    EXPECT_THAT(journal, ElementsAre("first.Awake", "first.OnEnable", "second.Awake",
                                     "second.OnEnable", "second.Start",  // first is marked
                                     "first.OnDisable", "first.OnDestroy", "second.OnDisable",
                                     "second.OnDestroy"));
}

TEST_F(DestructionTest, ComponentHandlesGoMissingWithTheirObject) {
    SceneObject& object = SceneObject::Create("object");
    auto& component = Quiet(object, "c");
    ObjectRef<RecordingComponent> typed = &component;
    // A handle to the derived type converts to one of the base type, and both must notice the end
    // of the same component.
    ObjectRef<Component> base = typed;
    EXPECT_EQ(component.Weak<RecordingComponent>().Get(), &component);
    DestroyImmediate(object);
    EXPECT_FALSE(typed);
    EXPECT_FALSE(base);
    EXPECT_TRUE(typed == nullptr);
    EXPECT_EQ(Scene::Instance().ComponentCount(), 0u);
}

TEST_F(DestructionTest, DestroyImmediateAndClearRunTheHooksAtOnce) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a);
    Quiet(a, "a");
    Quiet(b, "b");
    // Drops the Awake and OnEnable entries, so that the comparisons below see only the
    // destruction.
    journal.clear();
    DestroyImmediate(b);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_THAT(journal, ElementsAre("b.OnDisable", "b.OnDestroy"));
    journal.clear();
    // Clear runs the same hooks as destroying the remaining root, without waiting for a frame.
    Scene::Instance().Clear();
    EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(Scene::Instance().RootCount(), 0u);
}

using DestructionDeathTest = DestructionTest;

// EXPECT_DEATH runs its statement in a child process, so the frame that is cut short there leaves
// the scene of this process intact for the teardown. GoogleTest runs suites whose names end in
// DeathTest before the others.
TEST_F(DestructionDeathTest, DestroyImmediateInsideAFrameIsAProgrammingError) {
    SceneObject& object = SceneObject::Create("object");
    auto& component = Quiet(object, "c");
    component.onUpdate = [&] { DestroyImmediate(object); };
    EXPECT_DEATH(harness.RunFrame(), "DestroyImmediate inside a frame");
}

// The handle can be tested and compared when its object is gone, but reaching through it ends the
// program with a message instead of reading a dead object.
TEST_F(DestructionDeathTest, AMissingHandleCannotBeDereferenced) {
    SceneObject& object = SceneObject::Create("object");
    auto ref = object.Weak();
    DestroyImmediate(object);
    EXPECT_DEATH((void)ref->Name(), "missing");
}

}  // namespace
}  // namespace engine::scene
