#include "engine/core/synchronization_context.h"

#include <exception>

#include "engine/core/clock.h"
#include "engine/core/frame_signal.h"
#include "engine/core/unhandled_exception.h"

namespace engine::core {

namespace {

void RunLogged(std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ReportUnhandledException(std::current_exception());
    }
}

// Binds the frame thread's context to the thread that runs static initialisation, so tasks
// awaited on the main thread resume there even before a frame loop exists.
[[maybe_unused]] const bool frameThreadBoundAtStart = (SynchronizationContext::FrameThread(), true);

}  // namespace

SynchronizationContext& SynchronizationContext::FrameThread() {
    // Never destroyed: worker threads and late frames may still post while the program exits.
    static SynchronizationContext& context = *new SynchronizationContext();
    return context;
}

SynchronizationContext::SynchronizationContext() : _owner(std::this_thread::get_id()) {}

void SynchronizationContext::BindToCurrentThread() {
    std::lock_guard lock(_mutex);
    _owner = std::this_thread::get_id();
}

bool SynchronizationContext::IsCurrentThread() const {
    std::lock_guard lock(_mutex);
    return _owner == std::this_thread::get_id();
}

void SynchronizationContext::Post(std::function<void()> work) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    // A host waiting for something to do runs a frame for it.
    FrameSignal::Notify();
}

size_t SynchronizationContext::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    const auto& clock = Clock::Instance();
    auto due = _timers.TakeDue(clock.UnscaledTime(), clock.FrameCount());
    for (auto& work : batch) {
        RunLogged(work);
    }
    for (auto& work : due) {
        RunLogged(work);
    }
    return batch.size() + due.size();
}

size_t SynchronizationContext::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void SynchronizationContext::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_queue);
    }
    _timers.Clear();
}

}  // namespace engine::core
