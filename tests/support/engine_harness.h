#pragma once

#include <functional>

namespace engine::testing {

// Runs the engine headless on virtual time. Constructing one gives a fresh engine: clock at 0,
// empty scene, no phase handlers, no tweens, an empty frame queue bound to this thread;
// destroying it clears them again.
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
};

}  // namespace engine::testing
