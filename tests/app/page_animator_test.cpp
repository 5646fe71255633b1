/*
 * Runs the slide and fade animators on virtual time and checks their positions, opacities,
 * durations and the order of their events. An animation starts from wherever the object is and
 * lasts in proportion to the distance left, and starting one while another plays ends the other
 * first. The animator's four events and the object's activation changes go into one shared
 * journal, so a test can check the order across both. Tests clear it just before the step they
 * examine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/overlay_page_animator.h"
#include "app/page_system_fixture.h"
#include "app/simple_page_animator.h"
#include "engine/scene/component.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_harness.h"

namespace app::testing {
namespace {

using engine::math::Vector2;
using engine::scene::SceneObject;
using ::testing::ElementsAre;

// Writes the object's activation changes into the journal, between the animator's events.
class ActivationJournal : public engine::scene::Component {
public:
    explicit ActivationJournal(Journal& journal) : _journal(journal) {}

protected:
    void OnEnable() override { _journal.push_back("activated"); }
    void OnDisable() override { _journal.push_back("deactivated"); }

private:
    Journal& _journal;
};

class PageAnimatorTest : public ::testing::Test {
protected:
    // Builds an object with a canvas group, adds the animator and initializes it, and only then
    // attaches the journal. Clearing the journal after that leaves it empty, so the deactivation
    // done by Initialize does not show up in a test's expected events.
    template <class TAnimator, class TParameters>
    TAnimator& MakeAnimator(TParameters parameters) {
        SceneObject& object = SceneObject::Create("Animated");
        object.AddComponent<engine::ui::CanvasGroup>();
        auto& animator = object.AddComponent<TAnimator>(parameters);
        animator.Initialize();
        object.template AddComponent<ActivationJournal>(journal);
        journal.clear();
        animator.OnShowAnimationStart.Subscribe([this] { journal.push_back("ShowStart"); });
        animator.OnShowAnimationEnd.Subscribe([this] { journal.push_back("ShowEnd"); });
        animator.OnHideAnimationStart.Subscribe([this] { journal.push_back("HideStart"); });
        animator.OnHideAnimationEnd.Subscribe([this] { journal.push_back("HideEnd"); });
        return animator;
    }
    SimplePageAnimator& Slide() { return MakeAnimator<SimplePageAnimator>(SlideParameters()); }
    OverlayPageAnimator& Fade() { return MakeAnimator<OverlayPageAnimator>(FadeParameters()); }

    static float X(const BasePageAnimator& animator) {
        return animator.Object().Transform().AnchoredPosition().x;
    }
    static float Alpha(const BasePageAnimator& animator) {
        // Needs the canvas group that MakeAnimator adds, as the pointer is not checked.
        return animator.Object().GetComponent<engine::ui::CanvasGroup>()->Alpha();
    }

    // Before the harness: the scene's teardown still writes deactivations into it.
    Journal journal;
    engine::testing::EngineHarness harness;
};

TEST_F(PageAnimatorTest, InitializeLeavesTheObjectInactiveAtTheShowStart) {
    SimplePageAnimator& slide = Slide();
    EXPECT_FALSE(slide.Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(X(slide), kWidth);
    EXPECT_FALSE(slide.IsNowPlayingAnyAnimation());

    OverlayPageAnimator& fade = Fade();
    EXPECT_FALSE(fade.Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(fade), 0);
}

TEST_F(PageAnimatorTest, ShowSlidesInOverTheWholeDurationAndEndsOnce) {
    SimplePageAnimator& slide = Slide();
    slide.Show();
    EXPECT_THAT(journal, ElementsAre("activated", "ShowStart"));
    EXPECT_TRUE(slide.IsNowPlayingAnyAnimation());

    harness.AdvanceTime(kSlideDuration / 2);
    // Half the time covers half the way, from 1080 to 540; the tolerance allows for time moving in
    // whole frames.
    EXPECT_NEAR(X(slide), kWidth / 2, 0.5f);
    harness.AdvanceTime(kSlideDuration / 2);
    // One more frame, so that rounding in the summed time steps cannot leave the show just short
    // of its end.
    harness.RunFrame();

    EXPECT_FLOAT_EQ(X(slide), 0);
    EXPECT_FALSE(slide.IsNowPlayingAnyAnimation());
    EXPECT_THAT(journal, ElementsAre("activated", "ShowStart", "ShowEnd"));
}

TEST_F(PageAnimatorTest, HideHalfwayThroughAShowRunsFromThereForTheDistanceLeft) {
    SimplePageAnimator& slide = Slide();
    slide.Show();
    harness.AdvanceTime(kSlideDuration / 2);
    journal.clear();

    slide.Hide();
    // The interrupted show still reports its end, before the hide reports its start, so a listener
    // waiting for the show is not left hanging.
    EXPECT_THAT(journal, ElementsAre("ShowEnd", "HideStart"));

    // From x = 540 to −1080: 1620 of the hide's 1080 units, so 1.5 times its duration.
    float expected = 1.5f * kSlideDuration;
    // Stops 0.05 seconds early to prove that the hide really takes the longer time; the next
    // advance covers the rest.
    harness.AdvanceTime(expected - 0.05);
    EXPECT_TRUE(slide.IsNowPlayingAnyAnimation());
    EXPECT_GT(X(slide), -kWidth);
    harness.AdvanceTime(0.05);
    harness.RunFrame();
    EXPECT_FALSE(slide.IsNowPlayingAnyAnimation());
    EXPECT_FLOAT_EQ(X(slide), -kWidth);
    // The object is deactivated after HideEnd, so subscribers to that event still find it active.
    EXPECT_THAT(journal, ElementsAre("ShowEnd", "HideStart", "HideEnd", "deactivated"));
}

TEST_F(PageAnimatorTest, ShowInterruptingAHideEndsTheHideBeforeItStarts) {
    SimplePageAnimator& slide = Slide();
    slide.Show();
    // The extra 0.05 seconds let the show finish, so the hide starts at x = 0 and a quarter of its
    // duration brings it to −270.
    harness.AdvanceTime(kSlideDuration + 0.05);
    slide.Hide();
    harness.AdvanceTime(kSlideDuration / 4);
    journal.clear();

    slide.Show();

    // The interrupted hide is completed in full, deactivation included, before the show activates
    // the object again. The object is therefore off and on once within a single call.
    EXPECT_THAT(journal, ElementsAre("HideEnd", "deactivated", "activated", "ShowStart"));
    // Back from a quarter of the way out: a quarter of the show's duration.
    harness.AdvanceTime(kSlideDuration / 4 + 1.0 / 60);
    EXPECT_FALSE(slide.IsNowPlayingAnyAnimation());
    EXPECT_FLOAT_EQ(X(slide), 0);
}

TEST_F(PageAnimatorTest, ShowAtTheShowEndTakesNoTimeAndEndsAtTheNextTweenStep) {
    SimplePageAnimator& slide = Slide();
    slide.Object().Transform().SetAnchoredPosition({0, 0});
    slide.Show();
    // The distance is zero and so is the duration, but Show itself does not report the end. Code
    // that runs right after Show still finds the animation open.
    EXPECT_THAT(journal, ElementsAre("activated", "ShowStart"));

    harness.RunFrame();
    EXPECT_THAT(journal, ElementsAre("activated", "ShowStart", "ShowEnd"));
}

TEST_F(PageAnimatorTest, ToBaseStateDuringAHideTellsNobodyButTheHideStillDeactivates) {
    SimplePageAnimator& slide = Slide();
    slide.Show();
    harness.AdvanceTime(kSlideDuration + 0.05);
    slide.Hide();
    journal.clear();

    slide.ToBaseState();
    harness.AdvanceTime(kSlideDuration + 0.05);

    // HideEnd is missing because ToBaseState dropped the subscribers. The tween itself ran on to
    // −1080 and switched the object off, which the journal component sees without being a
    // subscriber.
    EXPECT_THAT(journal, ElementsAre("deactivated"));
    EXPECT_FALSE(slide.Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(X(slide), -kWidth);
}

TEST_F(PageAnimatorTest, FadeInterruptedHalfwayHidesForTheOpacityLeft) {
    OverlayPageAnimator& fade = Fade();
    fade.Show();
    harness.AdvanceTime(kFadeDuration / 2);
    EXPECT_NEAR(Alpha(fade), 0.5f, 0.01f);

    fade.Hide();
    // From an opacity of 0.5 the hide needs half the fade duration. The two advances stop one
    // frame before that moment and one frame after it, which pins the end between them.
    harness.AdvanceTime(kFadeDuration / 2 - 1.0 / 60);
    EXPECT_TRUE(fade.IsNowPlayingAnyAnimation());
    harness.AdvanceTime(2.0 / 60);
    EXPECT_FALSE(fade.IsNowPlayingAnyAnimation());
    EXPECT_FLOAT_EQ(Alpha(fade), 0);
    EXPECT_FALSE(fade.Object().IsActiveSelf());
}

TEST(PageAnimatorDurationTest, DurationIsScaledByTheDistanceLeft) {
    struct Case {
        Vector2 from;
        float expected;
    };
    PositionAnimationParameters p = SlideParameters().showAnimationParameters;  // 1080 → 0
    for (const Case& c :
         {Case{{1080, 0}, kSlideDuration}, Case{{540, 0}, kSlideDuration / 2}, Case{{0, 0}, 0},
          Case{{-1080, 0}, kSlideDuration}, Case{{0, 1080}, kSlideDuration}}) {
        // The duration is scaled by the distance to the end over the distance from start to end: x
        // = 540 gives 540 / 1080, half the time. The side does not matter, so −1080, where a
        // finished hide leaves a reused container, takes the full duration. The last case shows
        // that the y axis counts too.
        EXPECT_FLOAT_EQ(SimplePageAnimator::DurationFrom(c.from, p), c.expected)
            << c.from.x << ", " << c.from.y;
    }
    AlphaAnimationParameters fade = FadeParameters().hideAnimationParameters;  // 1 → 0
    EXPECT_FLOAT_EQ(OverlayPageAnimator::DurationFrom(1, fade), kFadeDuration);
    // A quarter of the opacity is left out of a whole range of 1, so a quarter of the duration.
    EXPECT_FLOAT_EQ(OverlayPageAnimator::DurationFrom(0.25f, fade), kFadeDuration / 4);
    // Parameters with equal ends could not be scaled: no time rather than a division by zero.
    PositionAnimationParameters still({0, 0}, 1, {}, {}, {0, 0});
    EXPECT_FLOAT_EQ(SimplePageAnimator::DurationFrom({5, 5}, still), 0);
}

}  // namespace
}  // namespace app::testing
