/*
 * Gives read access to a source's shared state and lets callers register callbacks on it. A token
 * without state answers that nothing was cancelled.
 */
#include "engine/core/cancellation_token.h"

#include <utility>

#include "engine/core/cancellation_state.h"
#include "engine/core/operation_canceled_error.h"

namespace engine::core {

CancellationToken::CancellationToken(std::shared_ptr<CancellationState> state)
    : _state(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const {
    return _state && _state->IsCancellationRequested();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw OperationCanceledError();
    }
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state || !callback) {
        return {};
    }
    uint64_t id = _state->Register(std::move(callback));
    // The callback has already run or never will, so the caller gets an empty registration.
    if (id == 0) {
        return {};
    }
    return CancellationRegistration(_state, id);
}

}  // namespace engine::core
