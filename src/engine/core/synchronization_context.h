#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::core {

// The frame thread's work queue. Any thread may post; the frame loop drains it once per frame.
// A drain runs what was posted before it began; work posted while it drains (including work
// posted by the work it runs) waits for the next frame's drain.
class SynchronizationContext {
public:
    // The context of the frame thread: the thread that last called BindToCurrentThread.
    static SynchronizationContext& FrameThread();

    void BindToCurrentThread();
    bool IsCurrentThread() const;

    void Post(std::function<void()> work);
    // Runs the work posted before this call; returns how many items ran.
    size_t Drain();
    size_t PendingCount() const;
    // Drops everything queued (a fresh engine in tests).
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::thread::id _owner;
};

}  // namespace engine::core
