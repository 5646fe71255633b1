#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::core {

// The state shared by one CancellationSource and its tokens. Thread safe. Internal.
class CancellationState {
public:
    bool IsCancellationRequested() const;
    bool IsDisposed() const;

    // Runs the callbacks registered so far, one by one in registration order, on this thread.
    // Does nothing once cancelled or disposed.
    void Cancel();
    // Later Cancel calls do nothing; the registered callbacks are dropped.
    void Dispose();

    // 0 when the callback ran at once (already cancelled) or will never run (disposed).
    uint64_t Register(std::function<void()> callback);
    void Unregister(uint64_t id);

private:
    mutable std::mutex _mutex;
    bool _isCancelled = false;
    bool _isDisposed = false;
    uint64_t _lastId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> _callbacks;
};

}  // namespace engine::core
