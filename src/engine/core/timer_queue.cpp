/*
 * Holds each waiting action in one of two ordered maps, keyed by due time or frame number plus id,
 * so the next one due is at the front. A third map leads from an id back to that key, which lets
 * Remove work from the id alone. All three change together under one mutex. No action runs here:
 * TakeDue moves them out and its caller runs them after the lock is released.
 */
#include "engine/core/timer_queue.h"

#include "engine/core/frame_signal.h"

namespace engine::core {

TimerQueue::TimerId TimerQueue::AddAt(double dueTime, std::function<void()> action) {
    TimerId id = 0;
    {
        std::lock_guard lock(_mutex);
        // Both kinds of waiter share this counter, so an id is found in just one map; the first id
        // is 1.
        id = ++_lastId;
        _timers.emplace(std::make_pair(dueTime, id), std::move(action));
        _keys.emplace(id, Key{dueTime, 0, false});
    }
    // A waiting host may be waiting for a later timer than this one.
    FrameSignal::Notify();
    return id;
}

TimerQueue::TimerId TimerQueue::AddAtFrame(int64_t frame, std::function<void()> action) {
    TimerId id = 0;
    {
        std::lock_guard lock(_mutex);
        id = ++_lastId;
        _frameWaiters.emplace(std::make_pair(frame, id), std::move(action));
        _keys.emplace(id, Key{0, frame, true});
    }
    FrameSignal::Notify();
    return id;
}

bool TimerQueue::Remove(TimerId id) {
    std::function<void()> dropped;  // destroyed after the lock is released
    std::lock_guard lock(_mutex);
    auto key = _keys.find(id);
    if (key == _keys.end()) {
        return false;
    }
    // The find results need no end check, because an indexed id still has its map entry while the
    // lock is held.
    if (key->second.isFrame) {
        auto found = _frameWaiters.find({key->second.frame, id});
        dropped = std::move(found->second);
        _frameWaiters.erase(found);
    } else {
        auto found = _timers.find({key->second.time, id});
        dropped = std::move(found->second);
        _timers.erase(found);
    }
    _keys.erase(key);
    return true;
}

std::vector<std::function<void()>> TimerQueue::TakeDue(double now, int64_t frame) {
    std::vector<std::function<void()>> due;
    std::lock_guard lock(_mutex);
    // Frame waiters are ordered by frame, then by id: the order they were added within a frame.
    while (!_frameWaiters.empty() && _frameWaiters.begin()->first.first <= frame) {
        auto first = _frameWaiters.begin();
        // Dropping the index entry makes a later Remove of this id return false.
        _keys.erase(first->first.second);
        due.push_back(std::move(first->second));
        _frameWaiters.erase(first);
    }
    // With now at 1.9999995, a timer due at 2.0 is taken, since the limit is 2.0000005.
    while (!_timers.empty() && _timers.begin()->first.first <= now + Tolerance) {
        auto first = _timers.begin();
        _keys.erase(first->first.second);
        due.push_back(std::move(first->second));
        _timers.erase(first);
    }
    return due;
}

std::optional<double> TimerQueue::NextDueTime() const {
    std::lock_guard lock(_mutex);
    if (_timers.empty()) {
        return std::nullopt;
    }
    return _timers.begin()->first.first;
}

bool TimerQueue::HasFrameWaiters() const {
    std::lock_guard lock(_mutex);
    return !_frameWaiters.empty();
}

size_t TimerQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _timers.size() + _frameWaiters.size();
}

void TimerQueue::Clear() {
    // Declared outside the locked block so the actions are destroyed after unlocking; a destructor
    // that calls back into this queue would otherwise deadlock.
    std::map<std::pair<double, TimerId>, std::function<void()>> timers;
    std::map<std::pair<int64_t, TimerId>, std::function<void()>> frameWaiters;
    {
        std::lock_guard lock(_mutex);
        timers.swap(_timers);
        frameWaiters.swap(_frameWaiters);
        _keys.clear();
    }
}

}  // namespace engine::core
