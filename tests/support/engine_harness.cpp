/*
 * Drives one engine context a frame at a time, with the time step chosen by the caller. The
 * harness has no fields of its own: its methods work on the context held in a function static and
 * on the scene, frame loop and event system reached through Instance(). Tap, Drag, Scroll and
 * PressBack queue their events first and then run a frame to process them, whereas PointerDown,
 * PointerMove and PointerUp leave that frame to the caller.
 */
#include "engine_harness.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/engine_context.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

namespace engine::testing {

EngineHarness::EngineHarness() {
    ResetEngine();
}

EngineHarness::~EngineHarness() {
    ResetEngine();
}

namespace {

std::optional<core::EngineContext>& Context() {
    static std::optional<core::EngineContext> context;
    return context;
}

}  // namespace

// The old context goes first (its scene before its other services), then a fresh one is made.
void EngineHarness::ResetEngine() {
    // Pointers from FindObject belong to the old scene, so look objects up again after this call.
    Context().emplace();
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
        // With seconds 1.0 and deltaSeconds 0.3 the steps are 0.3, 0.3, 0.3 and about 0.1.
        // deltaSeconds must be above zero, or remaining would never shrink.
        double step = remaining < deltaSeconds ? remaining : deltaSeconds;
        RunFrame(step);
        remaining -= step;
    }
}

bool EngineHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Tested before the frame, so a predicate that already holds costs no frame; the call
        // after the loop sees what the last frame did.
        if (predicate()) {
            return true;
        }
        RunFrame();
        // Gives worker and network threads a moment to finish and post their results.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return predicate();
}

void EngineHarness::PointerDown(math::Vector2 screenPosition) {
    ui::EventSystem::Instance().InjectPointerDown(screenPosition);
}

void EngineHarness::PointerMove(math::Vector2 screenPosition) {
    ui::EventSystem::Instance().InjectPointerMove(screenPosition);
}

void EngineHarness::PointerUp(math::Vector2 screenPosition) {
    ui::EventSystem::Instance().InjectPointerUp(screenPosition);
}

void EngineHarness::Tap(math::Vector2 screenPosition) {
    PointerDown(screenPosition);
    PointerUp(screenPosition);
    RunFrame();
}

bool EngineHarness::TapObject(std::string_view name) {
    const scene::SceneObject* object = FindObject(name);
    if (object == nullptr) {
        return false;
    }
    Tap(ScreenCenterOf(*object));
    return true;
}

void EngineHarness::Drag(math::Vector2 from, math::Vector2 to, int steps, double frameTime,
                         bool isReleasing) {
    PointerDown(from);
    RunFrame(frameTime);
    // A count of zero or less becomes one move, which keeps the division below from having a zero
    // divisor.
    steps = steps > 0 ? steps : 1;
    for (int i = 1; i <= steps; ++i) {
        // i starts at 1 because the press already stands at from: four steps give 0.25, 0.5, 0.75
        // and exactly 1.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(math::Vector2::LerpUnclamped(from, to, t));
        RunFrame(frameTime);
    }
    if (isReleasing) {
        PointerUp(to);
        RunFrame(frameTime);
    }
}

void EngineHarness::Scroll(math::Vector2 delta) {
    ui::EventSystem::Instance().InjectScroll(delta);
    RunFrame();
}

void EngineHarness::PressBack() {
    ui::EventSystem::Instance().InjectBackKey();
    RunFrame();
}

// Root canvases draw in screen pixels, so an element's world rectangle is where it is seen.
math::Vector2 EngineHarness::ScreenCenterOf(const scene::SceneObject& object) {
    return object.Transform().WorldRect().Center();
}

scene::SceneObject* EngineHarness::FindObject(std::string_view name) {
    std::function<scene::SceneObject*(scene::SceneObject&)> find =
        [&](scene::SceneObject& object) -> scene::SceneObject* {
        // An inactive or destroyed object hides its whole subtree, since the search returns before
        // reaching the children.
        if (!object.IsActiveInHierarchy() || object.IsDestroyed()) {
            return nullptr;
        }
        if (object.Name() == name) {
            return &object;
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            if (scene::SceneObject* found = find(object.Child(i))) {
                return found;
            }
        }
        return nullptr;
    };
    scene::Scene& scene = scene::Scene::Instance();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        if (scene::SceneObject* found = find(scene.Root(i))) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine::testing
