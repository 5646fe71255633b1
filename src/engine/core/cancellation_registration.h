#pragma once

#include <cstdint>
#include <memory>

namespace engine::core {

class CancellationState;

// A callback registered with a token. Destroying it (or Dispose) unregisters the callback; it
// does not wait for a callback that is running on another thread at that moment. Movable.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<CancellationState> state, uint64_t id);
    ~CancellationRegistration();
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;

    void Dispose();

private:
    std::weak_ptr<CancellationState> _state;
    uint64_t _id = 0;
};

}  // namespace engine::core
