/*
 * Forwards each call to a state held by shared pointer, which tokens share too, so a token can
 * outlive its source and still be asked.
 */
#include "engine/core/cancellation_source.h"

#include "engine/core/cancellation_state.h"

namespace engine::core {

CancellationSource::CancellationSource() : _state(std::make_shared<CancellationState>()) {}

CancellationToken CancellationSource::Token() const {
    return CancellationToken(_state);
}

void CancellationSource::Cancel() {
    _state->Cancel();
}

bool CancellationSource::IsCancellationRequested() const {
    return _state->IsCancellationRequested();
}

void CancellationSource::Dispose() {
    _state->Dispose();
}

}  // namespace engine::core
