/*
 * Ties one registered callback to the lifetime of a movable handle. An id of 0 marks a handle with
 * nothing to unregister, which makes Dispose harmless to repeat.
 */
#include "engine/core/cancellation_registration.h"

#include <utility>

#include "engine/core/cancellation_state.h"

namespace engine::core {

CancellationRegistration::CancellationRegistration(std::weak_ptr<CancellationState> state,
                                                   uint64_t id)
    : _state(std::move(state)), _id(id) {}

CancellationRegistration::~CancellationRegistration() {
    Dispose();
}

// The source's id becomes 0, so its destructor does not unregister the callback that moved here.
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The callback held so far is unregistered before its id is overwritten.
        Dispose();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    uint64_t id = std::exchange(_id, 0);
    if (id == 0) {
        return;
    }
    // The weak pointer does not keep the state alive; if it is gone, so are its callbacks.
    if (auto state = _state.lock()) {
        state->Unregister(id);
    }
    _state.reset();
}

}  // namespace engine::core
