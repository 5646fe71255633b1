#pragma once

#include <functional>
#include <memory>

#include "engine/core/cancellation_registration.h"

namespace engine::core {

class CancellationState;

// Observes one CancellationSource. Copyable; a default-constructed token (None) is never
// cancelled and cannot be.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<CancellationState> state);

    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    // Throws OperationCanceledError when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(_state); }

    // Runs the callback when the source is cancelled, on the cancelling thread; at once, on this
    // thread, when it already is. The registration unregisters it when destroyed.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<CancellationState> _state;
};

}  // namespace engine::core
