#include "widgets/rounding_loading_element.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/frame_loop.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/image.h"
#include "layout_helpers_test.h"
#include "widgets/static_rounding_loading_element.h"

namespace widgets::testing {
namespace {

using engine::scene::SceneObject;

class RoundingLoadingElementTest : public LayoutHelpersTest {
protected:
    // A spinner whose ring is a child element, as the templates build it.
    template <class Spinner>
    Spinner& MakeSpinner() {
        SceneObject& object = MakeElement("Spinner", *canvas, {0, 0, 80, 80});
        SceneObject& ringObject = MakeElement("Ring", object, {0, 0, 80, 80});
        ring = &ringObject.AddComponent<engine::ui::Image>();
        // Differs from the smallest fill, so a later reading of 0.05 proves that the spinner set
        // it.
        ring->SetFillAmount(0.6f);
        return object.AddComponent<Spinner>(ring);
    }

    engine::ui::Image* ring = nullptr;
};

TEST_F(RoundingLoadingElementTest, TheRingStartsAtTheSmallestFillAndTurnsAFixedStepPerFrame) {
    auto& spinner = MakeSpinner<RoundingLoadingElement>();
    spinner.roundingSpeed = 90;
    harness.RunFrame();
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.05f);
    float start = ring->Transform().LocalRotation();
    // Per frame, whatever the frame time: 60 frames turn it by roundingSpeed degrees.
    harness.RunFrames(30, 1.0 / 60);
    // Both batches must turn the ring equally, 1.5 degrees a frame. Scaled by time, the 0.5 s and
    // 1.5 s together would give 180 degrees at 90 per second instead of 90.
    harness.RunFrames(30, 1.0 / 20);
    EXPECT_NEAR(ring->Transform().LocalRotation() - start, 90, 1e-3);
}

TEST_F(RoundingLoadingElementTest, ProgressAnimatesTheFillWithinItsBounds) {
    const struct {
        float progress;
        float expected;
    } cases[] = {
        {0.5f, 0.5f}, {0.01f, 0.05f},  // never below the smallest fill
        {-3, 0.05f},  {1, 1},         {1.7f, 1},
    };
    auto& spinner = MakeSpinner<RoundingLoadingElement>();
    harness.RunFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        spinner.ToBaseState();
        spinner.UpdateProgress(c.progress);
        harness.AdvanceTime(0.25);  // half of fillSpeed: on the way
        // Holds also when the target is the smallest fill, as for 0.01: the animation runs its
        // full time however short the way.
        EXPECT_TRUE(spinner.IsFilling());
        harness.AdvanceTime(0.3);
        EXPECT_FALSE(spinner.IsFilling());
        EXPECT_NEAR(ring->FillAmount(), c.expected, 1e-4);
    }
}

TEST_F(RoundingLoadingElementTest, ANewProgressReplacesTheRunningAnimation) {
    auto& spinner = MakeSpinner<RoundingLoadingElement>();
    harness.RunFrame();
    spinner.UpdateProgress(0.9f);
    harness.AdvanceTime(0.2);
    spinner.UpdateProgress(0.3f);
    // Long enough for either animation to finish, so a surviving first one would have pulled the
    // fill toward 0.9.
    harness.AdvanceTime(1);
    EXPECT_NEAR(ring->FillAmount(), 0.3f, 1e-4);
    EXPECT_EQ(engine::tween::TweenSystem::Instance().PlayingCount(), 0u);
}

TEST_F(RoundingLoadingElementTest, TheStaticSpinnerPulsesBetweenItsBoundsUntilDestroyed) {
    auto& spinner = MakeSpinner<StaticRoundingLoadingElement>();
    harness.RunFrame();
    // From the smallest fill, one frame of the 0.5 s way up to 0.8 already taken.
    EXPECT_NEAR(ring->FillAmount(), 0.05f + 0.75f / 30, 1e-4);
    float smallest = 1;
    float largest = 0;
    int turns = 0;  // direction changes
    float last = ring->FillAmount();
    bool isGrowing = true;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds: three full pulses
        harness.RunFrame();
        float fill = ring->FillAmount();
        smallest = std::min(smallest, fill);
        largest = std::max(largest, fill);
        // Equal neighbouring samples are skipped, so a fill that rests for a frame is not taken
        // for a change of direction.
        if (fill != last && (fill > last) != isGrowing) {
            isGrowing = fill > last;
            ++turns;
        }
        last = fill;
    }
    EXPECT_GE(smallest, 0.05f - 1e-4f);
    EXPECT_LE(largest, 0.8f + 1e-4f);
    // A frame moves the fill by about 0.025, so a peak between two samples may be missed by a
    // little.
    EXPECT_NEAR(largest, 0.8f, 0.02f);
    EXPECT_GE(turns, 4);
    EXPECT_TRUE(spinner.IsPulsing());

    engine::scene::Destroy(spinner.Object());
    harness.RunFrames(2);
    EXPECT_EQ(engine::tween::TweenSystem::Instance().PlayingCount(), 0u);
}

// A host that runs frames only on demand keeps running them for a turning ring, and rests once
// it is hidden.
TEST_F(RoundingLoadingElementTest, AShownSpinnerKeepsFramesComingAndAHiddenOneLetsThemRest) {
    auto& loop = engine::scene::FrameLoop::Instance();
    auto& spinner = MakeSpinner<RoundingLoadingElement>();
    harness.RunFrames(120);
    EXPECT_TRUE(loop.IsFrameWanted());
    spinner.Object().SetActive(false);
    EXPECT_TRUE(harness.RunUntil([&loop] { return !loop.IsFrameWanted(); }, 20));
    spinner.Object().SetActive(true);
    EXPECT_TRUE(loop.IsFrameWanted());
    harness.RunFrames(120);
    EXPECT_TRUE(loop.IsFrameWanted());
}

}  // namespace
}  // namespace widgets::testing
