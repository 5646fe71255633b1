#pragma once

#include <functional>
#include <string_view>

#include "engine/math/vector2.h"

namespace engine::scene {
class SceneObject;
}

namespace engine::testing {

// Runs the engine headless on virtual time. Constructing one gives a fresh engine (a new
// engine::core::EngineContext: clock at 0, empty scene, no phase handlers, no tweens, default
// screen and physics, an empty frame queue bound to this thread); destroying it, or
// ResetEngine, destroys that context and makes another.
//
// Extend it with input helpers (taps, drags, the back key) as methods of this class: every
// helper drives the engine only through RunFrame.
class EngineHarness {
public:
    static constexpr double kFrameTime = 1.0 / 60.0;

    EngineHarness();
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    void RunFrame(double deltaSeconds = kFrameTime);
    void RunFrames(int count, double deltaSeconds = kFrameTime);
    // Runs frames of deltaSeconds (the last one shorter if needed) until exactly `seconds` of
    // unscaled time have passed.
    void AdvanceTime(double seconds, double deltaSeconds = kFrameTime);
    // For results from other threads: runs frames, yielding the thread briefly between them,
    // until the predicate holds or maxFrames ran. Returns the predicate's last value.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 3000);

    // Back to a fresh engine in the middle of a test.
    static void ResetEngine();

    // ---- input: injected into the UI's event system as the window's events would be, then
    // processed by the next frame's input step. Positions are screen pixels, y up. ----

    // Queue one event without running a frame (to compose gestures within one frame).
    static void PointerDown(math::Vector2 screenPosition);
    static void PointerMove(math::Vector2 screenPosition);
    static void PointerUp(math::Vector2 screenPosition);
    // A press and release at one point, processed in one frame (which this runs).
    void Tap(math::Vector2 screenPosition);
    // Taps the centre of the first active object with this name (depth first over the roots);
    // false, and no tap, when there is none.
    bool TapObject(std::string_view name);
    // Press at `from` (one frame), `steps` equal moves to `to` (one frame each), release at
    // `to` (one frame) unless isReleasing is false.
    void Drag(math::Vector2 from, math::Vector2 to, int steps = 10, double frameTime = kFrameTime,
              bool isReleasing = true);
    // A wheel turn (y > 0: away from the user) at the pointer's last position; runs a frame.
    void Scroll(math::Vector2 delta);
    // The back key (Escape on the desktop); runs a frame.
    void PressBack();

    // The centre of an object's rectangle on screen (pixels).
    static math::Vector2 ScreenCenterOf(const scene::SceneObject& object);
    // The first active object with this name, depth first over the roots; nullptr when none.
    static scene::SceneObject* FindObject(std::string_view name);
};

}  // namespace engine::testing
