#include "engine/automation/app_host.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "support/engine_harness.h"

namespace engine::automation {
namespace {

core::SynchronizationContext& FrameThread() {
    return core::SynchronizationContext::FrameThread();
}

// Counts the frames in which the back key went down.
class BackCounter : public scene::Component {
public:
    int presses = 0;

protected:
    void Update() override {
        presses += ui::EventSystem::Instance().IsBackKeyDownThisFrame() ? 1 : 0;
    }
};

// The host on a small surface, run until nothing asks for a frame.
class AppHostTest : public ::testing::Test {
protected:
    bool OpenAtRest(bool isHeadless) {
        HostOptions options;
        options.isHeadless = isHeadless;
        options.width = 120;
        options.height = 200;
        host = std::make_unique<AppHost>(options);
        std::string error;
        if (!host->Open(&error)) {
            ADD_FAILURE() << error;
            return false;
        }
        for (int frame = 0; frame < 100 && scene::FrameLoop::Instance().IsFrameWanted(); ++frame) {
            host->RunOneFrame();
        }
        return !scene::FrameLoop::Instance().IsFrameWanted();
    }

    // A timer far off, so that a host that failed to wake still comes back.
    static void AddBackstop(bool* fired) {
        FrameThread().Timers().AddAt(core::Clock::Instance().UnscaledTime() + 30,
                                     [fired] { *fired = true; });
    }

    testing::EngineHarness harness;
    std::unique_ptr<AppHost> host;
};

TEST_F(AppHostTest, AtRestItWaitsForTheNextTimerAndRunsOneFrameForIt) {
    ASSERT_TRUE(OpenAtRest(true));
    const double due = core::Clock::Instance().UnscaledTime() + 0.25;
    bool fired = false;
    FrameThread().Timers().AddAt(due, [&fired] { fired = true; });
    const int64_t frames = host->FramesRun();
    ASSERT_TRUE(host->RunOneFrame());
    // One frame, not a frame per 1/60 s until the timer: the host waited for it.
    EXPECT_EQ(host->FramesRun(), frames + 1);
    EXPECT_TRUE(fired);
    EXPECT_GE(core::Clock::Instance().UnscaledTime(), due);
    // The wait was no frame's delta: whatever starts now starts from rest.
    EXPECT_FLOAT_EQ(core::Clock::Instance().UnscaledDeltaTime(), AppHost::kHeadlessFrameSeconds);
}

TEST_F(AppHostTest, WorkPostedFromAnotherThreadWakesTheWaitingHost) {
    ASSERT_TRUE(OpenAtRest(true));
    bool isBackstopFired = false;
    AddBackstop(&isBackstopFired);
    std::atomic<bool> ran{false};
    std::thread worker([&ran] { FrameThread().Post([&ran] { ran = true; }); });
    ASSERT_TRUE(host->RunOneFrame());
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(isBackstopFired);
}

// SDL's dummy video driver gives a window that is real to SDL but shows nowhere.
TEST_F(AppHostTest, AnEventFromTheWindowWakesTheWaitingHost) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    auto& counter = scene::SceneObject::Create("Back").AddComponent<BackCounter>();
    ASSERT_TRUE(OpenAtRest(false));
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool isBackstopFired = false;
    AddBackstop(&isBackstopFired);
    std::thread input([] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
    });
    ASSERT_TRUE(host->RunOneFrame());
    input.join();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_FALSE(isBackstopFired);
}

}  // namespace
}  // namespace engine::automation
