#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::core {

// Actions waiting for a point of the engine's unscaled time or for a frame number. The frame
// thread's SynchronizationContext takes the due ones out in each drain. Thread safe.
class TimerQueue {
public:
    using TimerId = uint64_t;

    // Due once the unscaled time reaches `dueTime` (seconds).
    TimerId AddAt(double dueTime, std::function<void()> action);
    // Due in the first drain of frame `frame` or later.
    TimerId AddAtFrame(int64_t frame, std::function<void()> action);
    // False when the timer already fired or was removed.
    bool Remove(TimerId id);

    // Takes out what is due: frame waiters in the order added, then timers by due time (ties in
    // the order added).
    std::vector<std::function<void()>> TakeDue(double now, int64_t frame);

    std::optional<double> NextDueTime() const;
    // Someone waits for a coming frame (NextFrame).
    bool HasFrameWaiters() const;
    size_t Count() const;
    void Clear();

    // Accumulated frame times are sums of floats; a timer within this of its due time is due.
    static constexpr double Tolerance = 1e-6;

private:
    struct Key {
        double time;
        int64_t frame;
        bool isFrame;
    };

    mutable std::mutex _mutex;
    TimerId _lastId = 0;
    std::map<std::pair<double, TimerId>, std::function<void()>> _timers;
    std::map<std::pair<int64_t, TimerId>, std::function<void()>> _frameWaiters;
    std::unordered_map<TimerId, Key> _keys;
};

}  // namespace engine::core
