/*
 * Pins down the order of the steps in a frame and how the loop copes with changes and errors on
 * the way. Phase handlers, component hooks, a tween and posted work all write to one journal, and
 * after running a frame the test compares it with the expected sequence. Other tests change the
 * handler list from inside a handler, throw from a handler and from posted work, and start a frame
 * within a frame. The harness drives the loop with virtual time.
 */
#include "engine/scene/frame_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/analytics_capture.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "recording_component.h"
#include "support/engine_harness.h"

namespace engine::scene {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::RecordingComponent;

class FrameLoopTest : public ::testing::Test {
protected:
    // The name is captured by value because the handler is called long after the argument is gone.
    void Record(FramePhase phase, const std::string& name) {
        FrameLoop::Instance().AddPhaseHandler(phase, [this, name] { journal.push_back(name); });
    }

    Journal journal;  // outlives the harness, whose teardown still runs hooks
    engine::testing::EngineHarness harness;
};

TEST_F(FrameLoopTest, RunsEveryStepOfAFrameInItsFixedOrder) {
    Record(FramePhase::Render, "render");  // added out of order on purpose
    Record(FramePhase::Layout, "layout");
    Record(FramePhase::Tween, "tween phase");
    Record(FramePhase::Overlaps, "overlaps");
    Record(FramePhase::Input, "input");
    // A second handler of the same phase runs after the one added before it. It also shows that
    // the clock has already moved on to frame 1 when input is handled.
    FrameLoop::Instance().AddPhaseHandler(FramePhase::Input, [this] {
        journal.push_back("clock frame " + std::to_string(core::Clock::Instance().FrameCount()));
    });

    SceneObject& actor = SceneObject::Create("actor");
    SceneObject& victim = SceneObject::Create("victim");
    auto& recorder = actor.AddComponent<RecordingComponent>(journal, "actor");
    auto& doomed = victim.AddComponent<RecordingComponent>(journal, "victim");
    doomed.isRecordingFrames = false;
    // All the one-time work happens in frame 1. The check is needed because the victim is gone by
    // frame 2 and must not be touched through its reference.
    recorder.onUpdate = [&] {
        if (core::Clock::Instance().FrameCount() != 1) {
            return;
        }
        // Work posted during Update runs in the same frame, after the tweens and before
        // LateUpdate.
        core::SynchronizationContext::FrameThread().Post([&] { journal.push_back("posted"); });
        tween::Tween::To([] { return 0.0f; }, [&](float) { journal.push_back("tween step"); }, 1,
                         1);
        // The size change isn't reported here but in the layout step, where the journal shows
        // "actor.Size" after "layout".
        actor.Transform().SetSizeDelta({1, 2});
        victim.Destroy();
    };
    // Removes the entries written while the components were added, so the list starts with the
    // frame itself.
    journal.clear();

    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("input", "clock frame 1", "overlaps", "actor.Start",
                                     "victim.Start", "actor.Update", "tween phase", "tween step",
                                     "posted", "actor.LateUpdate", "layout", "actor.Size", "render",
                                     "victim.OnDisable", "victim.OnDestroy"));
    journal.clear();
    harness.RunFrame();
    // The second frame lacks the one-time entries: the starts, the posted work, the size change
    // and the victim. The tween is still running and steps again.
    EXPECT_THAT(journal,
                ElementsAre("input", "clock frame 2", "overlaps", "actor.Update", "tween phase",
                            "tween step", "actor.LateUpdate", "layout", "render"));
}

TEST_F(FrameLoopTest, HandlersAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
    auto& loop = FrameLoop::Instance();
    // Captured by reference, because the id is known only after AddPhaseHandler returns. The
    // handler first runs in a later frame, when the variable already holds it.
    PhaseHandlerId self = 0;
    self = loop.AddPhaseHandler(FramePhase::Input, [&] {
        journal.push_back("once");
        loop.RemovePhaseHandler(self);  // removing itself while it runs
        loop.AddPhaseHandler(FramePhase::Input, [&] { journal.push_back("added"); });
    });
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("once"));
    EXPECT_FALSE(loop.HasPhaseHandler(self));
    // The handler added in frame 1 runs once in each of these two frames, and the removed one
    // stays silent.
    harness.RunFrames(2);
    EXPECT_THAT(journal, ElementsAre("once", "added", "added"));
}

// One exception comes from a phase handler and one from posted work. Each must be logged and
// counted once, and the later layout phase must still run.
TEST_F(FrameLoopTest, AThrowingHandlerOrPostedWorkIsLoggedReportedAndTheFrameGoesOn) {
    core::LogCapture log;
    core::AnalyticsCapture analytics;
    Record(FramePhase::Layout, "layout");
    FrameLoop::Instance().AddPhaseHandler(FramePhase::Input,
                                          [] { throw std::runtime_error("bad input handler"); });
    core::SynchronizationContext::FrameThread().Post(
        [] { throw std::runtime_error("bad posted work"); });
    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("layout"));
    EXPECT_EQ(log.CountContaining(core::LogLevel::Exception, "bad input handler"), 1u);
    EXPECT_EQ(log.CountContaining(core::LogLevel::Exception, "bad posted work"), 1u);
    EXPECT_EQ(analytics.Count("unhandled_exception"), 2u);
    // If the exceptions left this flag set, the next frame would be refused as nested.
    EXPECT_FALSE(FrameLoop::Instance().IsInFrame());
}

// The last frame is cut short so that the frames add up to the requested time instead of
// overshooting it.
TEST_F(FrameLoopTest, TheHarnessAdvancesVirtualTimeExactly) {
    harness.AdvanceTime(0.1);
    EXPECT_NEAR(core::Clock::Instance().UnscaledTime(), 0.1, 1e-12);
    EXPECT_EQ(core::Clock::Instance().FrameCount(), 6);  // five full frames and a short one
    int frames = 0;
    // RunUntil returns true once the condition holds, here on its third call. It gives up with
    // false when the limit in the second argument is reached first.
    EXPECT_TRUE(harness.RunUntil([&] { return ++frames == 3; }));
    EXPECT_FALSE(harness.RunUntil([] { return false; }, 2));
}

using FrameLoopDeathTest = FrameLoopTest;

TEST_F(FrameLoopDeathTest, AFrameCannotRunInsideAFrame) {
    FrameLoop::Instance().AddPhaseHandler(FramePhase::Input,
                                          [] { FrameLoop::Instance().RunFrame(0.01); });
    EXPECT_DEATH(harness.RunFrame(), "inside another frame");
}

}  // namespace
}  // namespace engine::scene
