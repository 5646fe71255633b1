#pragma once

#include <functional>

namespace engine::core {

// Removes one event subscription when it goes out of scope (or on Reset), so a component that
// dies cannot be called by an event it subscribed to. Movable, not copyable. It holds the event
// weakly: an event that is already gone is simply not touched.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> remove);
    ~EventSubscription();
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    // Removes the subscription now; later calls and the destructor do nothing.
    void Reset();
    bool IsActive() const { return static_cast<bool>(_remove); }

private:
    std::function<void()> _remove;
};

}  // namespace engine::core
