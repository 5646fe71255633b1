#include "engine/core/cancellation_state.h"

#include <algorithm>
#include <exception>

#include "engine/core/unhandled_exception.h"

namespace engine::core {

bool CancellationState::IsCancellationRequested() const {
    std::lock_guard lock(_mutex);
    return _isCancelled;
}

bool CancellationState::IsDisposed() const {
    std::lock_guard lock(_mutex);
    return _isDisposed;
}

void CancellationState::Cancel() {
    {
        std::lock_guard lock(_mutex);
        if (_isCancelled || _isDisposed) {
            return;
        }
        _isCancelled = true;
    }
    // One at a time, so a callback may still unregister a later one before it runs. A callback
    // that throws is reported and the rest still run: the source stays cancelled, so any callback
    // skipped now (a timer wait's) would never run.
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(_mutex);
            if (_callbacks.empty()) {
                return;
            }
            callback = std::move(_callbacks.front().second);
            _callbacks.erase(_callbacks.begin());
        }
        try {
            callback();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
}

void CancellationState::Dispose() {
    std::vector<std::pair<uint64_t, std::function<void()>>> dropped;
    std::lock_guard lock(_mutex);
    _isDisposed = true;
    dropped.swap(_callbacks);
    // `dropped` is destroyed after the lock is released (declared first).
}

uint64_t CancellationState::Register(std::function<void()> callback) {
    {
        std::lock_guard lock(_mutex);
        if (!_isCancelled) {
            if (_isDisposed) {
                return 0;
            }
            _callbacks.emplace_back(++_lastId, std::move(callback));
            return _lastId;
        }
    }
    callback();
    return 0;
}

void CancellationState::Unregister(uint64_t id) {
    std::function<void()> dropped;
    std::lock_guard lock(_mutex);
    auto found = std::find_if(_callbacks.begin(), _callbacks.end(),
                              [id](const auto& entry) { return entry.first == id; });
    if (found != _callbacks.end()) {
        dropped = std::move(found->second);
        _callbacks.erase(found);
    }
}

}  // namespace engine::core
