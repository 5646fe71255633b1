/*
 * Advances scaled and unscaled time side by side, both from one real delta clamped to zero.
 */
#include "engine/core/clock.h"

#include <algorithm>

#include "engine/core/service_slots.h"

namespace engine::core {

Clock& Clock::Instance() {
    return ServiceSlots::Engine().Get<Clock>();
}

void Clock::SetTimeScale(float timeScale) {
    // A negative scale becomes 0, so frames cannot move scaled time backwards.
    _timeScale = std::max(0.0f, timeScale);
}

void Clock::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(0.0, unscaledDelta);
    _unscaledDeltaTime = static_cast<float>(unscaledDelta);
    _deltaTime = static_cast<float>(unscaledDelta * _timeScale);
    _unscaledTime += unscaledDelta;
    _time += unscaledDelta * _timeScale;
    ++_frameCount;
}

// Both deltas and the frame count stay as the last BeginFrame left them.
void Clock::SkipIdle(double seconds) {
    seconds = std::max(0.0, seconds);
    _unscaledTime += seconds;
    _time += seconds * _timeScale;
}

void Clock::Reset() {
    *this = Clock();
}

}  // namespace engine::core
