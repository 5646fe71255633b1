/*
 * Holds the removal callback of one subscription and runs it at most once, on Reset, destruction
 * or being assigned over; a move leaves the source inactive.
 */
#include "engine/core/event_subscription.h"

#include <utility>

namespace engine::core {

EventSubscription::EventSubscription(std::function<void()> remove) : _remove(std::move(remove)) {}

EventSubscription::~EventSubscription() {
    Reset();
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : _remove(std::exchange(other._remove, nullptr)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _remove = std::exchange(other._remove, nullptr);
    }
    return *this;
}

void EventSubscription::Reset() {
    // Emptied before the call, so a Reset reached from inside the callback does nothing.
    if (auto remove = std::exchange(_remove, nullptr)) {
        remove();
    }
}

}  // namespace engine::core
