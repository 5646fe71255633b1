/*
 * Checks that the UI draws, presents and asks for frames only when there is a reason to. The
 * fixture renders two coloured images to a headless target and reads two signals: the renderer's
 * counts of presented and unchanged frames, and the frame loop's answer to whether another frame
 * is wanted. Most tests first run frames until nothing is wanted, so that whatever follows can
 * only come from the change under test. Animated cases then check that frames keep coming while
 * something visibly moves and stop afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using render::Rgba8;
using scene::FrameLoop;

bool IsFrameWanted() {
    return FrameLoop::Instance().IsFrameWanted();
}

// Turns its element a degree a frame, as a loading ring does.
class Turner : public scene::Component {
protected:
    void Update() override { Transform().Rotate(1); }
};

// A canvas with two 100 × 100 images, red at the origin and green beside it, drawn by the UI's
// render step onto a headless target cleared to black.
class IdleFramesTest : public UiTest {
protected:
    IdleFramesTest() {
        // Creation can yield null, so the tests that depend most directly on the renderer assert
        // it before reading its counts.
        renderer = render::HeadlessRenderer::Create(540, 960);
        UISystem::SetClearColor(math::Color::Black());
        canvas = &MakeCanvas("Canvas");
        group = &canvas->AddComponent<CanvasGroup>();
        red = &MakeElement("Red", *canvas, {0, 0, 100, 100}).AddComponent<Image>();
        red->SetColor(math::Color(1, 0, 0));
        green = &MakeElement("Green", *canvas, {200, 0, 100, 100}).AddComponent<Image>();
        green->SetColor(math::Color(0, 1, 0));
    }

    // Counts pictures presented, not frames run; a frame that changes nothing leaves it as it was.
    int Presented() const { return renderer->Stats().frames; }
    Rgba8 PixelAt(int x, int y) { return renderer->ReadPixels().At(x, y); }
    // Frames until nothing asks for another; false when something keeps asking.
    bool Settle(int maxFrames = 20) {
        // The limit of 20 frames is what turns endless requests into a failure instead of a hang.
        return harness.RunUntil([] { return !IsFrameWanted(); }, maxFrames);
    }

    // Only the renderer is owned here; the pointers below belong to the scene.
    std::unique_ptr<render::HeadlessRenderer> renderer;
    scene::SceneObject* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Image* red = nullptr;
    Image* green = nullptr;
};

TEST_F(IdleFramesTest, AFrameWithNoVisibleChangeIsNeitherDrawnNorPresented) {
    ASSERT_NE(renderer, nullptr);
    harness.RunFrame();
    // Taken as a baseline instead of assuming exactly one, so the checks below compare
    // differences.
    const int presented = Presented();
    ASSERT_GE(presented, 1);
    const int unchanged = renderer->Stats().unchanged;
    harness.RunFrames(5);
    EXPECT_EQ(Presented(), presented);
    // Shows that the five frames did run and reach the renderer, which found nothing new in them.
    EXPECT_EQ(renderer->Stats().unchanged, unchanged + 5);
    // The last picture stays where screenshots read it.
    EXPECT_EQ(PixelAt(50, 50).r, 255);
    EXPECT_EQ(PixelAt(250, 50).g, 255);

    // A change undone before the next frame shows nothing new either.
    red->SetColor(math::Color(0, 0, 1));
    // Both calls fall between two frames, so what counts is the picture compared with the last one
    // shown, not whether a setter was called.
    red->SetColor(math::Color(1, 0, 0));
    harness.RunFrame();
    EXPECT_EQ(Presented(), presented);
}

TEST_F(IdleFramesTest, EveryKindOfVisibleChangeIsPresentedOnce) {
    ASSERT_NE(renderer, nullptr);
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        return render::Sprite::FromTexture(render::Texture::Solid(8, 8, r, g, b, 255));
    };
    // Gives red a sprite up front, as the fill case needs a picture to cut and the tint case one
    // to colour.
    red->SetSprite(solid(255, 255, 255));
    // The entries build on each other and must keep their order: green is switched off, on, and
    // then disabled for good, so later entries change red, and the pixel replacement uses the
    // sprite set just before it.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a tint", [&] { red->SetColor(math::Color(0, 0, 1)); }},
        {"a position",
         [&] {
             green->Transform().SetAnchoredPosition({220, 0});
         }},
        {"a size",
         [&] {
             green->Transform().SetSizeDelta({120, 100});
         }},
        {"a rotation", [&] { green->Transform().SetLocalRotation(10); }},
        {"an object switched off", [&] { green->Object().SetActive(false); }},
        {"an object switched on", [&] { green->Object().SetActive(true); }},
        {"a component switched off", [&] { green->SetEnabled(false); }},
        {"a group's alpha", [&] { group->SetAlpha(0.5f); }},
        {"a fill",
         [&] {
             // Two setters in one entry still have to give a single presented frame.
             red->SetType(ImageType::Filled);
             red->SetFillAmount(0.5f);
         }},
        // The old picture is freed first, so that the new one may take its very address.
        {"a new picture of the same size",
         [&] {
             red->SetSprite(nullptr);
             red->SetSprite(solid(0, 255, 255));
         }},
        {"a picture's pixels replaced",
         [&] {
             // Sprite, texture and the 8 × 8 size all stay the same; only the content differs, so
             // comparing pointers or sizes would miss this change.
             render::Texture& texture = *red->Sprite()->Texture();
             texture.Replace(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
         }},
        {"an invalidated window", [&] { renderer->Invalidate(); }},
        {"a resized target", [&] { renderer->Resize(540, 900); }},
    };
    harness.RunFrame();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Settle());
        const int presented = Presented();
        c.change();
        // Asked before any frame runs: the change itself must request the frame, or an idle host
        // would never show it.
        EXPECT_TRUE(IsFrameWanted());
        harness.RunFrame();
        EXPECT_EQ(Presented(), presented + 1);
        harness.RunFrame();
        // The second frame must add nothing, which catches a change that is presented again and
        // again.
        EXPECT_EQ(Presented(), presented + 1);
    }
}

TEST_F(IdleFramesTest, AtRestNoFrameIsWantedAndEachReasonAsksForOne) {
    auto& frameThread = core::SynchronizationContext::FrameThread();
    bool ran = false;
    // Filled in by "a new object" and used by "a destroyed object", so those two entries must stay
    // in that order.
    scene::SceneObject* created = nullptr;
    const struct {
        const char* name;
        std::function<void()> reason;
    } reasons[] = {
        {"work posted from another thread",
         [&] {
             // Joining makes sure that the work has been posted before the check; it runs later,
             // on the frame thread, while the loop settles.
             std::thread worker([&] { frameThread.Post([&] { ran = true; }); });
             worker.join();
         }},
        {"a timer that is due",
         [&] { frameThread.Timers().AddAt(core::Clock::Instance().UnscaledTime(), [] {}); }},
        {"a wait for the next frame",
         [&] { frameThread.Timers().AddAtFrame(core::Clock::Instance().FrameCount() + 1, [] {}); }},
        {"a new object", [&] { created = &scene::SceneObject::Create("New", canvas); }},
        {"a destroyed object", [&] { scene::Destroy(*created); }},
        {"a moved element",
         [&] {
             red->Transform().SetAnchoredPosition({5, 5});
         }},
        {"a tap",
         [&] {
             // Press and release arrive with no frame between them, so the waiting input alone has
             // to ask for one.
             harness.PointerDown({50, 50});
             harness.PointerUp({50, 50});
         }},
        {"the back key", [&] { EventSystem::Instance().InjectBackKey(); }},
    };
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.name);
        // Also serves the reason before this one; without it a leftover request could make the
        // next check pass.
        ASSERT_TRUE(Settle());
        r.reason();
        EXPECT_TRUE(IsFrameWanted());
    }
    // And each one is served and comes to rest.
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(ran);

    // A timer not yet due asks for no frame; the host is told how long it may wait.
    frameThread.Timers().AddAt(core::Clock::Instance().UnscaledTime() + 5, [] {});
    // No frame runs after the timer is added, so the clock stands still and the remaining wait is
    // the full 5 seconds.
    EXPECT_FALSE(IsFrameWanted());
    ASSERT_TRUE(FrameLoop::Instance().SecondsUntilNextTimer().has_value());
    EXPECT_NEAR(*FrameLoop::Instance().SecondsUntilNextTimer(), 5, 1e-6);
}

TEST_F(IdleFramesTest, ATweenKeepsFramesComingUntilItHasReachedItsEnd) {
    ASSERT_TRUE(Settle());
    tween::Tween::AnchoredPositionX(red->Transform(), 100, 0.5f);
    // Compares with 100 exactly, so the tween has to land on its end value and not just near it.
    // The limit of 100 frames stops the loop if it never does, and the check after it then fails.
    for (int frame = 0; red->Transform().AnchoredPosition().x != 100 && frame < 100; ++frame) {
        ASSERT_TRUE(IsFrameWanted());
        harness.RunFrame();
    }
    EXPECT_EQ(red->Transform().AnchoredPosition().x, 100);
    EXPECT_TRUE(Settle());
}

TEST_F(IdleFramesTest, AHeldPointerKeepsFramesComingUntilItIsLetGo) {
    ASSERT_TRUE(Settle());
    harness.PointerDown({50, 50});
    // Longer than the 20 frames Settle allows, so the request outlasts anything the press itself
    // set off.
    harness.RunFrames(30);
    EXPECT_TRUE(IsFrameWanted());
    harness.PointerUp({50, 50});
    EXPECT_TRUE(Settle());
}

TEST_F(IdleFramesTest, SomethingTurningKeepsFramesComingOnlyWhileItIsDrawn) {
    scene::SceneObject& view = MakeElement("View", *canvas, {0, 200, 200, 200});
    view.AddComponent<RectMask>();
    scene::SceneObject& ring = MakeElement("Ring", view, {50, 50, 100, 100});
    ring.AddComponent<Image>();
    ring.AddComponent<Turner>();
    // A fixed number of frames rather than Settle, because the turning ring never lets the loop
    // come to rest.
    harness.RunFrames(30);
    EXPECT_TRUE(IsFrameWanted());
    int presented = Presented();
    harness.RunFrames(30);
    // A degree a frame changes the picture every time, so each of the 30 frames is presented.
    EXPECT_EQ(Presented(), presented + 30);

    // Moved where the mask hides it: it still turns while frames run, but asks for none.
    ring.Transform().SetAnchoredPosition({500, 50});
    EXPECT_TRUE(Settle());
    presented = Presented();
    harness.RunFrames(10);
    EXPECT_EQ(Presented(), presented);

    // And under a transparent group.
    ring.Transform().SetAnchoredPosition({50, 50});
    // Lets the request caused by the move itself pass, so that the check after it sees the one
    // from turning.
    harness.RunFrames(2);
    EXPECT_TRUE(IsFrameWanted());
    // The group sits on the canvas, so this hides everything, the ring included, while its Update
    // goes on changing the rotation.
    group->SetAlpha(0);
    EXPECT_TRUE(Settle());
}

TEST_F(IdleFramesTest, AGlidingListKeepsFramesComingUntilItStops) {
    scene::SceneObject& view = MakeElement("View", *canvas, {0, 200, 400, 400});
    view.AddComponent<Image>();
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetIsHorizontal(false);
    scene::SceneObject& content = scene::SceneObject::Create("Content", &view);
    // Stretched across the view and hung from its top edge, the content starts at y 0, and
    // scrolling down the list raises its anchored y.
    content.Transform().SetAnchors({0, 1}, {1, 1});
    content.Transform().SetPivot({0.5f, 1});
    // Content of 1600 in a view of 400 leaves 1200 to scroll, room for the glide to die out by
    // itself.
    content.Transform().SetSizeDelta({0, 1600});
    scroll.SetContent(&content);
    ASSERT_TRUE(Settle());
    scroll.SetVelocity({0, 800});
    // Gives the scroll view one frame to take up the velocity before the loop starts to insist
    // that frames are wanted.
    harness.RunFrame();
    int frames = 0;
    // The velocity has to reach exactly 0; one that only kept shrinking would run into the limit
    // and fail the check below.
    for (; scroll.Velocity().y != 0 && frames < 1000; ++frames) {
        ASSERT_TRUE(IsFrameWanted());
        harness.RunFrame();
    }
    EXPECT_EQ(scroll.Velocity().y, 0);
    // Proves that the list really travelled, since a velocity dropped at once would pass the other
    // checks.
    EXPECT_GT(content.Transform().AnchoredPosition().y, 100);
    EXPECT_TRUE(Settle());
}

}  // namespace
}  // namespace engine::ui::testing
