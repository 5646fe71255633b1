#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/clock.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "scroll_gallery_scene.h"
#include "support/engine_harness.h"

namespace widgets::testing {
namespace {

using engine::math::Vector2;
using engine::testing::EngineHarness;

// Three 540 × 300 pictures in a 540 × 300 gallery at (0, 400) of a 540 × 960 screen, units =
// pixels. Picture i is centred with the content at x = −540 × i.
class FixedScrollRectTest : public ::testing::Test {
protected:
    FixedScrollRectTest() {
        engine::render::Screen::Instance().Reset();
        engine::scene::SceneObject& canvas = engine::scene::SceneObject::Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        gallery = BuildGallery(canvas, {0, 400, 540, 300}, 3);
        harness.RunFrame();
    }
    ~FixedScrollRectTest() override { EngineHarness::ResetEngine(); }

    static float Centred(int child) { return -540.0f * static_cast<float>(child); }

    // A drag from the gallery's middle by `by`, released, then frames until the glide ends.
    void Swipe(Vector2 by, int steps = 10) {
        const Vector2 from{270, 550};
        harness.Drag(from, from + by, steps);
        for (int frame = 0; frame < 600 && gallery.fixed->IsGliding(); ++frame) {
            harness.RunFrame();
        }
    }

    EngineHarness harness;
    GalleryScene gallery;
};

TEST_F(FixedScrollRectTest, StartsCentredOnTheFirstPicture) {
    ASSERT_EQ(gallery.fixed->ChildPositions().size(), 3u);
    EXPECT_EQ(gallery.fixed->ChildPositions()[2], Vector2(-1080, 0));
    EXPECT_EQ(gallery.fixed->NowChild(), 0);
    EXPECT_EQ(gallery.ContentX(), 0);
    EXPECT_EQ(gallery.fixed->ScrollRect(), gallery.scroll);
}

// From the middle picture: any gesture with a sideways part moves one picture, whatever its
// length (left: next, right: previous); a purely vertical one stays on the current picture.
TEST_F(FixedScrollRectTest, ASidewaysGestureMovesOnePicture) {
    struct Case {
        Vector2 by;
        int expected;
    };
    const Case cases[] = {
        {{-15, 0}, 2},    {{-500, 0}, 2}, {{15, 0}, 0},
        {{200, -150}, 0}, {{-12, 60}, 2},  // mostly vertical, a little to the left
        {{0, 80}, 1},     {{0, -80}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "by (" << c.by.x << ", " << c.by.y << ")");
        gallery.fixed->SetChild(1);
        harness.RunFrame();
        Swipe(c.by);
        EXPECT_EQ(gallery.fixed->NowChild(), c.expected);
        EXPECT_FALSE(gallery.fixed->IsGliding());
        EXPECT_EQ(gallery.ContentX(), Centred(c.expected));
    }
}

// Past either end the drag pulls the content off the end picture; the glide takes it back.
TEST_F(FixedScrollRectTest, ASwipePastAnEndGlidesBackToTheEndPicture) {
    for (const auto& [start, by] :
         {std::pair{0, Vector2(200, 0)}, std::pair{2, Vector2(-200, 0)}}) {
        SCOPED_TRACE(start);
        gallery.fixed->SetChild(start);
        harness.RunFrame();
        harness.Drag({270, 550}, Vector2(270, 550) + by, 10, EngineHarness::kFrameTime, false);
        EXPECT_NE(gallery.ContentX(), Centred(start));
        harness.PointerUp(Vector2(270, 550) + by);
        harness.RunFrame();
        Swipe({});
        EXPECT_EQ(gallery.fixed->NowChild(), start);
        EXPECT_EQ(gallery.ContentX(), Centred(start));
    }
}

// Each frame the glide covers rate × frame time of the way left (all of it at most), on real
// time; it lands exactly on the target once the squared distance left is at most
// minLerpedMagnitude, and not a frame earlier.
TEST_F(FixedScrollRectTest, TheGlideSnapsOnceWithinMinLerpedMagnitude) {
    struct Case {
        float rate, minMagnitude;
    };
    const Case cases[] = {{10, 0.25f}, {10, 100}, {4, 0.25f}, {100, 0.25f}};
    engine::core::Clock::Instance().SetTimeScale(0);  // a full-screen ad does not stop it
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", min " << c.minMagnitude);
        gallery.fixed->decelerationRate = c.rate;
        gallery.fixed->minLerpedMagnitude = c.minMagnitude;
        gallery.fixed->SetChild(0);
        gallery.fixed->SetChildWithLerp(2);
        const float target = Centred(2);
        const float t = std::min(c.rate * static_cast<float>(EngineHarness::kFrameTime), 1.0f);
        float expected = 0;
        int frames = 0;
        while (gallery.fixed->IsGliding() && frames < 1000) {
            const float next = expected + (target - expected) * t;
            const bool isLanding = (next - target) * (next - target) <= c.minMagnitude;
            harness.RunFrame();
            ++frames;
            expected = isLanding ? target : next;
            ASSERT_FLOAT_EQ(gallery.ContentX(), expected) << "frame " << frames;
            EXPECT_EQ(gallery.fixed->IsGliding(), !isLanding);
        }
        EXPECT_EQ(gallery.ContentX(), target);
        EXPECT_GT(frames, c.rate >= 60 ? 0 : 1);
    }
}

// New sizes or a new set of active pictures: at rest the current picture is centred at once,
// without a glide; during a drag only the positions change, and the release glides to them.
TEST_F(FixedScrollRectTest, PicturesChangingReCentreAtRestButNotDuringADrag) {
    gallery.fixed->SetChild(1);
    for (engine::scene::SceneObject* picture : gallery.pictures) {
        picture->Transform().SetSizeDelta({700, 300});
    }
    harness.RunFrame();
    EXPECT_EQ(gallery.ContentX(), 270 - 1050);
    EXPECT_FALSE(gallery.fixed->IsGliding());

    gallery.pictures[0]->SetActive(false);
    harness.RunFrame();
    ASSERT_EQ(gallery.fixed->ChildPositions().size(), 2u);
    EXPECT_EQ(gallery.fixed->NowChild(), 1);
    EXPECT_EQ(gallery.ContentX(), 270 - 1050);  // picture 2, now the second active one

    harness.Drag({270, 550}, {250, 550}, 10, EngineHarness::kFrameTime, false);
    const float dragged = gallery.ContentX();
    gallery.pictures[0]->SetActive(true);
    harness.RunFrame();
    EXPECT_EQ(gallery.fixed->ChildPositions().size(), 3u);
    EXPECT_EQ(gallery.ContentX(), dragged);
    harness.PointerUp({250, 550});
    harness.RunFrame();
    Swipe({});
    EXPECT_EQ(gallery.fixed->NowChild(), 2);  // the release swiped left: next picture
    EXPECT_EQ(gallery.ContentX(), 270 - 1750);
}

TEST_F(FixedScrollRectTest, StepsStopAtTheEndsAndBadIndicesAreRefused) {
    gallery.fixed->PreviousImage();
    EXPECT_EQ(gallery.fixed->NowChild(), 0);
    EXPECT_FALSE(gallery.fixed->IsGliding());
    gallery.fixed->SetChild(2);
    gallery.fixed->NextImage();
    EXPECT_EQ(gallery.fixed->NowChild(), 2);
    EXPECT_THROW(gallery.fixed->SetChild(3), std::out_of_range);
    EXPECT_THROW(gallery.fixed->SetChild(-1), std::out_of_range);
    gallery.fixed->ToBaseState();
    EXPECT_EQ(gallery.fixed->NowChild(), 0);
    EXPECT_EQ(gallery.ContentX(), Centred(2));  // the content stays until told

    // Pictures taken away under the current one: it becomes the last one left.
    gallery.fixed->SetChild(2);
    gallery.pictures[2]->SetActive(false);
    gallery.pictures[1]->SetActive(false);
    harness.RunFrame();
    EXPECT_EQ(gallery.fixed->NowChild(), 0);
    EXPECT_EQ(gallery.ContentX(), Centred(0));
}

}  // namespace
}  // namespace widgets::testing
