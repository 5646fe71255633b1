#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/timer_queue.h"

namespace engine::core {

// The frame thread's work queue. Any thread may post; the frame loop drains it once per frame.
// A drain runs what was posted before it began; work posted while it drains (including work
// posted by the work it runs) waits for the next frame's drain.
//
// A drain also fires the timers of Timers() that are due by Clock::Instance().UnscaledTime() and
// the frame waiters of Clock::Instance().FrameCount(), all taken at the start of the drain, after
// the posted work. A posted item that throws is logged as an exception entry; the rest still runs.
class SynchronizationContext {
public:
    // The context of the frame thread: the thread that last called BindToCurrentThread; until
    // then the thread that started the program (the one running static initialisation).
    static SynchronizationContext& FrameThread();

    SynchronizationContext();

    void BindToCurrentThread();
    bool IsCurrentThread() const;

    void Post(std::function<void()> work);
    // Runs the posted work and the due timers; returns how many items ran.
    size_t Drain();
    size_t PendingCount() const;
    // Drops everything queued, timers included (a fresh engine in tests). Coroutines that waited
    // for the dropped items are destroyed.
    void Clear();

    TimerQueue& Timers() { return _timers; }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::thread::id _owner;
    TimerQueue _timers;
};

}  // namespace engine::core
