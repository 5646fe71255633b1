#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event_handle.h"
#include "engine/core/event_subscription.h"

namespace engine::core {

// An ordered multicast list of handlers without a return value, raised synchronously.
//
// Changes while a raise is running follow one rule:
//   1. A raise runs the handlers that were subscribed when it began, in subscription order.
//   2. A handler removed before its turn (by itself, another handler or anyone else) is skipped,
//      so a disposed page's handler never runs after its disposal.
//   3. A handler subscribed during a raise first runs on the next raise.
//   4. A handler may raise the same event again; the inner raise follows the same rule with the
//      list as it stands then, and runs to its end before the outer one goes on.
// An exception thrown by a handler leaves Raise; the handlers after it do not run.
//
// Raising with no subscribers does nothing. Not thread safe: events belong to the frame thread.
// Movable (subscriptions follow the moved state), not copyable.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler at the end; an empty handler is ignored and gives an invalid handle.
    EventHandle Subscribe(Handler handler) {
        if (!handler) {
            return {};
        }
        auto& state = EnsureState();
        auto entry = std::make_shared<Entry>(Entry{++state.lastId, std::move(handler), true});
        state.entries.push_back(entry);
        return {entry->id};
    }

    // Subscribe, removed again when the returned object is destroyed or reset.
    [[nodiscard]] EventSubscription SubscribeScoped(Handler handler) {
        EventHandle handle = Subscribe(std::move(handler));
        if (!handle.IsValid()) {
            return {};
        }
        std::weak_ptr<State> weak = _state;
        return EventSubscription([weak, handle] {
            if (auto state = weak.lock()) {
                state->Remove(handle);
            }
        });
    }

    void Remove(EventHandle handle) {
        if (_state) {
            _state->Remove(handle);
        }
    }

    void RemoveAll() {
        if (!_state) {
            return;
        }
        for (auto& entry : _state->entries) {
            entry->isAlive = false;
        }
        _state->entries.clear();
    }

    void Raise(Args... args) {
        if (!_state || _state->entries.empty()) {
            return;
        }
        // The snapshot keeps each handler alive while it runs, even when it removes itself.
        std::vector<std::shared_ptr<Entry>> snapshot = _state->entries;
        for (auto& entry : snapshot) {
            if (entry->isAlive) {
                entry->handler(args...);
            }
        }
    }

    bool HasSubscribers() const { return _state && !_state->entries.empty(); }
    size_t Count() const { return _state ? _state->entries.size() : 0; }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool isAlive;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t lastId = 0;

        void Remove(EventHandle handle) {
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&](const auto& entry) { return entry->id == handle.id; });
            if (found != entries.end()) {
                (*found)->isAlive = false;
                entries.erase(found);
            }
        }
    };

    State& EnsureState() {
        if (!_state) {
            _state = std::make_shared<State>();
        }
        return *_state;
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine::core
