#pragma once

#include "engine/core/service_slots.h"

namespace engine::core {

// One engine: the objects behind the engine's Instance() accessors (clock, random generator,
// worker pool, scene, frame loop, tweens, UI input and drawing, physics, particles, audio,
// screen), made on first use while this context is the current one, and destroyed with it. The
// program's assembly makes one for its run; a test makes one for a fresh engine and destroys it
// to drop everything it left. Contexts nest: destroying one makes the one before current again.
//
// The frame queue (SynchronizationContext::FrameThread) stays one for the process, since other
// threads may post to it at any time; a context empties it and binds it to its own thread when
// made, and empties it again when destroyed.
class EngineContext {
public:
    EngineContext();
    // The worker pool first (its queued jobs finish), then the rest, the last made first.
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    ServiceSlots& Services() { return _services; }

private:
    ServiceSlots _services;
    ServiceSlots* _previous = nullptr;
};

}  // namespace engine::core
