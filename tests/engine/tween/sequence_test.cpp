/*
 * Plays sequences of tweens through frames of chosen length and checks the animated values
 * together with the order of callbacks. Append puts a tween at the end of the timeline and Insert
 * at a given time; nothing moves until the harness runs a frame. A natural end reports completion
 * and then the kill, an early kill reports only the kill, and the loss of a linked owner reports
 * neither.
 */
#include "engine/tween/sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/analytics_capture.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_system.h"
#include "support/engine_harness.h"

namespace engine::tween {
namespace {

using math::Vector2;
using ::testing::ElementsAre;

class SequenceTest : public ::testing::Test {
protected:
    // No start value is passed: the tween reads it through the getter when it begins. Both lambdas
    // hold the float by reference, so it must live as long as the tween plays.
    std::shared_ptr<Tween> Track(float& value, float end, float duration) {
        return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end,
                         duration);
    }
    std::shared_ptr<Sequence> Watched() {
        auto sequence = Sequence::Create();
        // Registered in the opposite order to the expected one, so "completed" before "killed"
        // comes from the sequence and not from the order of registration.
        sequence->OnKill([this] { events.push_back("killed"); });
        sequence->OnComplete([this] { events.push_back("completed"); });
        return sequence;
    }

    std::vector<std::string> events;
    engine::testing::EngineHarness harness;
    float a = 0;
    float b = 0;
};

TEST_F(SequenceTest, AtItsNaturalEndItCompletesAndIsKilledOnce) {
    auto sequence = Watched();
    sequence->Append(Track(a, 1, 0.5f));
    EXPECT_TRUE(sequence->IsPlaying());
    // Two frames of 0.2 s reach 0.4 s of 0.5 s. The third overshoots to 0.6 s, yet the value must
    // stop at exactly 1.
    harness.RunFrames(2, 0.2);
    EXPECT_THAT(events, ElementsAre());
    harness.RunFrame(0.2);
    EXPECT_EQ(a, 1);
    EXPECT_THAT(events, ElementsAre("completed", "killed"));
    EXPECT_FALSE(sequence->IsPlaying());
    sequence->Kill();  // already over: nothing more
    harness.RunFrames(3);
    EXPECT_THAT(events, ElementsAre("completed", "killed"));
}

TEST_F(SequenceTest, AnEarlyKillStopsEveryTweenAndNotifiesInsideTheCall) {
    auto sequence = Watched();
    sequence->Append(Track(a, 1, 1));
    // Inserted at time 0, so it runs alongside the appended tween instead of after it.
    sequence->Insert(0, Track(b, -1, 1));
    harness.RunFrame(0.25);
    sequence->Kill();
    EXPECT_THAT(events, ElementsAre("killed"));  // at once, not at the next step
    EXPECT_FALSE(sequence->IsPlaying());
    harness.RunFrames(10, 0.25);
    EXPECT_FLOAT_EQ(a, 0.25f);  // where they stood
    EXPECT_FLOAT_EQ(b, -0.25f);
    sequence->Kill();
    EXPECT_THAT(events, ElementsAre("killed"));
}

TEST_F(SequenceTest, KillingFromInsideItsOwnCallbacksStillNotifiesOnce) {
    auto sequence = Sequence::Create();
    int kills = 0;
    sequence->Append(Track(a, 1, 0.1f));
    // Captures the shared pointer by reference. A copy stored in the sequence's own callback would
    // make the sequence own itself and keep it alive.
    sequence->OnComplete([&] { sequence->Kill(); });
    sequence->OnKill([&] {
        ++kills;
        // The sequence must already count as over when this callback runs, or the nested call
        // would notify again and recurse without end.
        sequence->Kill();
    });
    harness.RunFrame(0.2);
    EXPECT_EQ(kills, 1);
}

// Whoever waits for the kill notification (a page that disposes itself when its animation ends)
// must get it even when the completion callback fails.
TEST_F(SequenceTest, AThrowingCompletionIsReportedAndTheKillNotificationStillFires) {
    core::LogCapture errors;
    core::AnalyticsCapture reports;
    auto sequence = Sequence::Create();
    sequence->Append(Track(a, 1, 0.1f));
    sequence->OnComplete([] { throw std::runtime_error("completion broke"); });
    sequence->OnKill([this] { events.push_back("killed"); });
    // The later frames check that a failed completion is neither retried nor reported twice.
    harness.RunFrames(3, 0.2);
    EXPECT_THAT(events, ElementsAre("killed"));
    EXPECT_FALSE(sequence->IsPlaying());
    EXPECT_EQ(errors.CountContaining(core::LogLevel::Exception, "completion broke"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

TEST_F(SequenceTest, EmptyAndZeroLengthSequencesEndAtTheNextStepEvenAtTimeScaleZero) {
    // Scaled time stands still from here on, so these sequences can end only because the step
    // itself finds nothing left to play.
    core::Clock::Instance().SetTimeScale(0);
    auto empty = Watched();
    a = 5;
    auto zero = Sequence::Create();
    int zeroKills = 0;
    zero->OnKill([&] { ++zeroKills; });
    zero->Append(Track(a, 5, 0));  // already at its end: takes no time
    EXPECT_THAT(events, ElementsAre());
    EXPECT_EQ(zeroKills, 0);
    harness.RunFrame();
    EXPECT_THAT(events, ElementsAre("completed", "killed"));
    EXPECT_EQ(zeroKills, 1);
    EXPECT_FALSE(empty->IsPlaying());
}

TEST_F(SequenceTest, AppendedTweensReadTheirStartWhenTheirSlotStarts) {
    auto sequence = Watched();
    // Both tweens drive the same value: the second must start where the first ended.
    sequence->Append(Track(a, 10, 1));
    sequence->Append(Track(a, 20, 1));
    sequence->Insert(0, Track(b, 1, 2));
    // The appended tweens fill 0 to 2, and the inserted one spans the same time, so it does not
    // lengthen the sequence.
    EXPECT_EQ(sequence->Duration(), 2);
    harness.RunFrame(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 0.25f);
    harness.RunFrame(1);  // 1.5 s: the first ended at 10, the second is half way to 20
    // One frame crosses from the first slot into the second. The first tween must be brought to
    // its end, 10, before the second reads its start: 10 + 0.5 · 10 = 15. Reading it at the old
    // value 5 would give 12.5.
    EXPECT_FLOAT_EQ(a, 15);
    EXPECT_FLOAT_EQ(b, 0.75f);
    harness.RunFrame(0.5);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 1);
    EXPECT_THAT(events, ElementsAre("completed", "killed"));
}

TEST_F(SequenceTest, AReplacementTakesOverFromWhereTheElementStands) {
    // A page slides in; halfway, a hide starts from the current position.
    auto& page = scene::SceneObject::Create("page");
    page.Transform().SetAnchoredPosition({0, -100});
    std::vector<std::string> order;
    auto show = Sequence::Create();
    show->OnKill([&] { order.push_back("show ended"); });
    show->Append(Tween::AnchoredPositionX(page.Transform(), 0, 1));
    show->Insert(0, Tween::AnchoredPositionY(page.Transform(), 0, 1));
    harness.RunFrame(0.5);
    EXPECT_EQ(page.Transform().AnchoredPosition(), Vector2(0, -50));

    // Ended before the replacement begins, so that two sequences do not write the same position.
    // The page stays at -50, and the hide is half way from there to -100 after 0.25 s, at -75.
    show->Kill();
    auto hide = Sequence::Create();
    hide->OnKill([&] { order.push_back("hide ended"); });
    hide->Append(Tween::AnchoredPositionY(page.Transform(), -100, 0.5f));
    EXPECT_THAT(order, ElementsAre("show ended"));
    harness.RunFrame(0.25);
    EXPECT_EQ(page.Transform().AnchoredPosition(), Vector2(0, -75));
    harness.RunFrame(0.25);
    EXPECT_THAT(order, ElementsAre("show ended", "hide ended"));
}

TEST_F(SequenceTest, IntervalsAndLateStartsShapeTheTimeline) {
    auto sequence = Watched();
    sequence->AppendInterval(1);
    sequence->Append(Track(a, 1, 1));
    // Falls inside the interval, from 0.5 to 1, and does not push back the appended tween, which
    // still runs from 1 to 2.
    sequence->Insert(0.5f, Track(b, 1, 0.5f));
    harness.RunFrame(0.75);
    EXPECT_EQ(a, 0);  // not started: its start value is not even read yet
    EXPECT_FLOAT_EQ(b, 0.5f);
    harness.RunFrame(0.75);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1);
    EXPECT_THAT(events, ElementsAre());
    harness.RunFrame(0.5);
    EXPECT_THAT(events, ElementsAre("completed", "killed"));
}

TEST_F(SequenceTest, ALinkedSequenceStopsSilentlyOnceItsOwnerIsGone) {
    auto& page = scene::SceneObject::Create("page");
    auto sequence = Watched();
    // The link is weak, so the sequence can tell when the page is gone without keeping it alive.
    sequence->SetLink(page.Weak());
    sequence->Append(Track(a, 1, 1));
    harness.RunFrame(0.25);
    scene::DestroyImmediate(page);
    harness.RunFrame(0.25);
    EXPECT_FALSE(sequence->IsPlaying());
    EXPECT_FLOAT_EQ(a, 0.25f);
    sequence->Kill();
    harness.RunFrames(4, 0.25);
    EXPECT_THAT(events, ElementsAre());  // its callbacks belonged to the destroyed page
    // The system has let go of the sequence as well, so an orphan does not stay in its playing
    // list.
    EXPECT_EQ(TweenSystem::Instance().PlayingCount(), 0u);
}

using SequenceDeathTest = SequenceTest;

TEST_F(SequenceDeathTest, ATweenThatAlreadyPlaysOnItsOwnCannotJoin) {
    auto tween = Track(a, 1, 1);
    // This frame starts the tween on its own. A tween meant for a sequence therefore has to join
    // before the next frame runs.
    harness.RunFrame();
    auto sequence = Sequence::Create();
    // The failing call runs in a child process, so the abort does not end the test run. The text
    // is matched against what that process writes to its error output.
    EXPECT_DEATH(sequence->Append(tween), "before it starts playing");
}

}  // namespace
}  // namespace engine::tween
