/*
 * Runs tweens frame by frame through the engine harness and checks the values they write, when
 * they complete and what ends them early. A test creates a tween, advances time by a chosen number
 * of seconds, then compares the fixture's fill, which the tween reads through a getter and writes
 * through a setter. Creating a tween moves nothing; a frame has to run first. The clock is a
 * shared singleton, so a time scale set in a test stays in force for its later frames.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_system.h"
#include "support/engine_harness.h"

namespace engine::tween {
namespace {

using math::Vector2;

class TweenTest : public ::testing::Test {
protected:
    // Both lambdas hold the fixture's this pointer, so the tween may only run while the fixture is
    // alive.
    std::shared_ptr<Tween> FillTo(float end, float duration) {
        return Tween::To([this] { return fill; }, [this](float value) { fill = value; }, end,
                         duration);
    }

    engine::testing::EngineHarness harness;
    float fill = 0;
};

TEST_F(TweenTest, MovesLinearlyOnScaledTimeAndCompletesOnce) {
    int completions = 0;
    auto tween = FillTo(1, 0.5f);
    tween->OnComplete([&] { ++completions; });
    harness.RunFrame(0.125);
    EXPECT_FLOAT_EQ(fill, 0.25f);
    core::Clock::Instance().SetTimeScale(0.5f);
    // Half speed turns 0.25 s into 0.125 s of tween time; with the first 0.125 s that is 0.25 of
    // 0.5 s, or half way.
    harness.RunFrame(0.25);
    EXPECT_FLOAT_EQ(fill, 0.5f);
    core::Clock::Instance().SetTimeScale(1);
    // Runs 1.25 s where only 0.25 s is left, so a second completion would show up in the counter.
    harness.RunFrames(10, 0.125);
    EXPECT_EQ(fill, 1.0f);  // exactly the end value
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(TweenSystem::Instance().PlayingCount(), 0u);
}

TEST_F(TweenTest, AtTimeScaleZeroATweenDoesNotMove) {
    fill = 0.2f;
    auto tween = FillTo(1, 1);
    core::Clock::Instance().SetTimeScale(0);
    harness.RunFrames(30);
    EXPECT_FLOAT_EQ(fill, 0.2f);
    EXPECT_TRUE(tween->IsPlaying());
    core::Clock::Instance().SetTimeScale(1);
    harness.RunFrame(0.5);
    // No time was stored up while paused: 0.2 + 0.8 × 0.5 = 0.6.
    EXPECT_FLOAT_EQ(fill, 0.6f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheTweenBeginsPlaying) {
    fill = 0;
    auto tween = FillTo(1, 1);
    fill = 0.5f;  // changed after creation, before the first tween step
    harness.RunFrame(0.5);
    // Half way from 0.5 to 1 is 0.75; a start value captured at creation would give 0.5.
    EXPECT_FLOAT_EQ(fill, 0.75f);
}

TEST_F(TweenTest, TheCurveIsStretchedOverTheDuration) {
    // An ease-in-out curve over 0…2 read by a 4-second tween: at 1 s (a quarter) the curve is
    // read at 0.5, where a flat-tangent segment covers 0.15625 of the way.
    auto tween = FillTo(10, 4);
    tween->SetEase(AnimationCurve::EaseInOut(0, 0, 2, 1));
    harness.RunFrame(1);
    EXPECT_NEAR(fill, 1.5625f, 1e-4);
    harness.RunFrame(1);
    EXPECT_NEAR(fill, 5, 1e-4);
}

TEST_F(TweenTest, AnOvershootingCurveGoesPastTheEndAndSettlesWhereTheCurveEnds) {
    auto tween = FillTo(10, 1);
    tween->SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}}));
    harness.RunFrame(0.5);
    EXPECT_NEAR(fill, 12, 1e-4);
    harness.RunFrame(0.5);
    // The last key has value 1, so the overshoot to 1.2 falls back to exactly 10.
    EXPECT_EQ(fill, 10);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompletion) {
    bool isCompleted = false;
    auto tween = FillTo(1, 1);
    tween->OnComplete([&] { isCompleted = true; });
    harness.RunFrame(0.25);
    tween->Kill();
    harness.RunFrames(100);
    EXPECT_FLOAT_EQ(fill, 0.25f);
    EXPECT_FALSE(isCompleted);
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenLikeASpinnerDoes) {
    // Fill up, then down, then up again: each completion starts the next leg.
    std::function<void(float)> leg = [&](float target) {
        // The target is copied because the parameter is gone by the time the completion runs,
        // while leg is captured by reference so that it can call itself.
        FillTo(target, 0.5f)->OnComplete([&, target] { leg(target == 0.8f ? 0.05f : 0.8f); });
    };
    fill = 0.05f;
    leg(0.8f);
    harness.RunFrames(2, 0.25);
    EXPECT_FLOAT_EQ(fill, 0.8f);
    harness.RunFrames(2, 0.25);
    EXPECT_FLOAT_EQ(fill, 0.05f);
    harness.RunFrame(0.25);
    // One frame is half a leg: 0.05 + 0.75 × 0.5 = 0.425.
    EXPECT_FLOAT_EQ(fill, 0.425f);
    EXPECT_EQ(TweenSystem::Instance().PlayingCount(), 1u);
}

TEST_F(TweenTest, AnchoredPositionTweensStopWhenTheirElementIsDestroyed) {
    auto& element = scene::SceneObject::Create("element");
    element.Transform().SetAnchoredPosition({10, 20});
    auto x = Tween::AnchoredPositionX(element.Transform(), 110, 1);
    auto y = Tween::AnchoredPositionY(element.Transform(), -80, 1);
    harness.RunFrame(0.5);
    // Half way, x goes from 10 to 60 and y from 20 to -30. Each tween must write only its own
    // axis, or one would undo the other.
    EXPECT_EQ(element.Transform().AnchoredPosition(), Vector2(60, -30));
    element.Destroy();
    harness.RunFrame(0.1);  // destroyed at the end of this frame
    harness.RunFrame(0.1);  // must not touch the freed element
    EXPECT_FALSE(x->IsPlaying());
    EXPECT_FALSE(y->IsPlaying());
    EXPECT_EQ(TweenSystem::Instance().PlayingCount(), 0u);
}

TEST_F(TweenTest, AZeroDurationTweenJumpsAtTheNextStepAndAnEmptyCurveIsReported) {
    core::LogCapture log;
    auto tween = FillTo(3, 0);
    tween->SetEase(AnimationCurve());
    EXPECT_EQ(log.CountContaining(core::LogLevel::Error, "no keys"), 1u);
    EXPECT_EQ(fill, 0);
    // A step of zero seconds is enough to finish a tween of zero duration, even after the empty
    // curve was reported.
    harness.RunFrame(0);
    EXPECT_EQ(fill, 3);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, AThrowingSetterKillsTheTweenAndIsLogged) {
    core::LogCapture log;
    auto tween =
        Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("bad setter"); }, 1, 1);
    // Created after the throwing tween, to show that the exception does not cut the step short for
    // the others.
    auto healthy = FillTo(1, 1);
    harness.RunFrame(0.5);
    EXPECT_EQ(log.CountContaining(core::LogLevel::Exception, "bad setter"), 1u);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(fill, 0.5f);
}

}  // namespace
}  // namespace engine::tween
