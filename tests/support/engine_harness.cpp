#include "engine_harness.h"

#include <chrono>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace engine::testing {

EngineHarness::EngineHarness() {
    ResetEngine();
}

EngineHarness::~EngineHarness() {
    ResetEngine();
}

// The scene goes first: its OnDestroy hooks may still kill tweens or post work, which the
// later resets then drop.
void EngineHarness::ResetEngine() {
    scene::Scene::Instance().Clear();
    tween::TweenSystem::Instance().Reset();
    scene::FrameLoop::Instance().Reset();
    auto& frameThread = core::SynchronizationContext::FrameThread();
    frameThread.Clear();
    frameThread.BindToCurrentThread();
    core::Clock::Instance().Reset();
}

void EngineHarness::RunFrame(double deltaSeconds) {
    scene::FrameLoop::Instance().RunFrame(deltaSeconds);
}

void EngineHarness::RunFrames(int count, double deltaSeconds) {
    scene::FrameLoop::Instance().RunFrames(count, deltaSeconds);
}

void EngineHarness::AdvanceTime(double seconds, double deltaSeconds) {
    // Below this the remainder is rounding left over from summing frame times.
    constexpr double kTolerance = 1e-9;
    double remaining = seconds;
    while (remaining > kTolerance) {
        double step = remaining < deltaSeconds ? remaining : deltaSeconds;
        RunFrame(step);
        remaining -= step;
    }
}

bool EngineHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (predicate()) {
            return true;
        }
        RunFrame();
        // Gives worker and network threads a moment to finish and post their results.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return predicate();
}

}  // namespace engine::testing
