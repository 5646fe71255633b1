#pragma once

#include <chrono>

#include "engine/core/cancellation_token.h"
#include "engine/core/task.h"

namespace engine::core {

// A timer wait on the engine clock's unscaled (real) time: it ends in the first frame-queue drain
// at which Clock::Instance().UnscaledTime() has reached the start time plus `duration`, so tests
// advance virtual time instead of sleeping. A duration of 0 ms or less is already complete.
// Cancelling the token ends the wait at once with OperationCanceledError (inside Cancel when
// that is called on the frame thread), not at its due time; a token already cancelled gives a
// cancelled task. An await begun on the frame thread resumes on the frame thread.
// Call it on the frame thread (it reads the clock).
Task<> Delay(std::chrono::milliseconds duration, CancellationToken token = {});

// Ends in the next frame's drain of the frame queue (the first drain of a later frame than the
// current Clock::Instance().FrameCount()), wherever in this frame it is called.
Task<> NextFrame();

}  // namespace engine::core
