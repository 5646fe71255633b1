#pragma once

#include <memory>

#include "engine/core/cancellation_token.h"

namespace engine::core {

class CancellationState;

// Cancels its tokens. Copies share one source (a handle, like the tokens). Thread safe.
class CancellationSource {
public:
    CancellationSource();

    CancellationToken Token() const;
    // Runs the registered callbacks once, in registration order, on this thread; one that throws
    // is logged and reported, and the others still run. Does nothing when already cancelled or
    // disposed.
    void Cancel();
    bool IsCancellationRequested() const;
    // Later Cancel calls do nothing and registered callbacks are dropped; tokens stay valid
    // objects and keep their state (a token of a source disposed uncancelled is never cancelled).
    void Dispose();

private:
    std::shared_ptr<CancellationState> _state;
};

}  // namespace engine::core
