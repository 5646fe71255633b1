#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/event_subscription.h"

namespace platform::ads_sdk {

// An event of an ad SDK: unlike the engine's events, an SDK raises these on whatever thread it
// likes (the first network on its own thread), while the app subscribes on the frame thread.
// So the list is locked, and it stays locked while a raise runs: once Remove returns, the
// handler is not running and never runs again, which lets an adapter unsubscribe in its
// destructor and be sure nothing calls into it afterwards. The lock is recursive, so a handler
// may remove itself or another handler while it runs.
//
// Handlers must not wait for the frame thread (that could deadlock with a frame-thread Remove);
// they hand work to it (AdmobEventExecutor) instead.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEvent() : _state(std::make_shared<State>()) {}
    SdkEvent(const SdkEvent&) = delete;
    SdkEvent& operator=(const SdkEvent&) = delete;

    // An empty handler gives 0 and is never called.
    uint64_t Subscribe(Handler handler) {
        if (!handler) {
            return 0;
        }
        std::lock_guard lock(_state->mutex);
        uint64_t id = ++_state->lastId;
        _state->entries.push_back({id, std::move(handler)});
        return id;
    }

    // Removed again when the returned object goes away; the event may die first.
    [[nodiscard]] engine::core::EventSubscription SubscribeScoped(Handler handler) {
        uint64_t id = Subscribe(std::move(handler));
        if (id == 0) {
            return {};
        }
        std::weak_ptr<State> weak = _state;
        return engine::core::EventSubscription([weak, id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
    }

    void Remove(uint64_t id) { _state->Remove(id); }

    // Runs the handlers subscribed when the raise began, in order, skipping any removed on the
    // way.
    void Raise(Args... args) {
        std::lock_guard lock(_state->mutex);
        std::vector<uint64_t> ids;
        ids.reserve(_state->entries.size());
        for (const auto& entry : _state->entries) {
            ids.push_back(entry.id);
        }
        for (uint64_t id : ids) {
            auto found = std::find_if(_state->entries.begin(), _state->entries.end(),
                                      [id](const Entry& entry) { return entry.id == id; });
            if (found != _state->entries.end()) {
                Handler handler = found->handler;
                handler(args...);
            }
        }
    }

    size_t Count() const {
        std::lock_guard lock(_state->mutex);
        return _state->entries.size();
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    struct State {
        std::recursive_mutex mutex;
        std::vector<Entry> entries;
        uint64_t lastId = 0;

        void Remove(uint64_t id) {
            std::lock_guard lock(mutex);
            std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
        }
    };

    std::shared_ptr<State> _state;
};

}  // namespace platform::ads_sdk
