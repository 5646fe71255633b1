#pragma once

#include <cstdint>

namespace engine::core {

// The engine's time. The frame loop advances it once per frame by the real time that passed
// (measured in the app, given explicitly in tests), so tests never sleep.
//
// Scaled time (Time, DeltaTime) is what tweens and gameplay see; a time scale of 0 stops it.
// Unscaled time is real time: timers (Delay), scroll views and full-screen ads use it.
class Clock {
public:
    static Clock& Instance();

    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float timeScale);
    int64_t FrameCount() const { return _frameCount; }

    // Called by the frame loop at the start of every frame.
    void BeginFrame(double unscaledDelta);
    // Moves time on by a stretch in which no frame ran (a host that waited for something to
    // do), without making it a frame's delta: what starts moving in the next frame starts from
    // rest instead of jumping by the whole wait, while timers still fire on time.
    void SkipIdle(double seconds);
    // Back to time 0, scale 1, frame 0 (tests, a fresh engine).
    void Reset();

private:
    double _time = 0;
    double _unscaledTime = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _timeScale = 1;
    int64_t _frameCount = 0;
};

}  // namespace engine::core
