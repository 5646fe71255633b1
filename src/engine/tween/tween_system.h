#pragma once

#include <memory>
#include <vector>

#include "engine/scene/frame_loop.h"
#include "engine/tween/playable.h"

namespace engine::tween {

// Drives every playing tween and sequence from the frame loop's Tween phase, with the scaled
// frame time (Clock::DeltaTime()): a time scale of 0 holds them still. What starts during a step
// is first stepped in the next one, in creation order.
class TweenSystem {
public:
    static TweenSystem& Instance();

    void Add(std::shared_ptr<Playable> playable);
    void Step(float deltaTime);
    // Kills every tween and sequence (their kill callbacks run).
    void KillAll();
    // Drops everything without callbacks (a fresh engine in tests).
    void Reset();
    size_t PlayingCount() const;

private:
    TweenSystem() = default;
    // The frame loop may have been reset since the last tween: register the phase again.
    void EnsureRegistered();

    std::vector<std::shared_ptr<Playable>> _playing;
    scene::PhaseHandlerId _handlerId = 0;
};

}  // namespace engine::tween
