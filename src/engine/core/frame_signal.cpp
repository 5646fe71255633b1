/*
 * Two layers carry the wish for a frame to whoever makes frames. Raising a request sets one of two
 * atomic flags, and only its change from false to true reaches FrameSignal, which marks itself
 * pending under a mutex, wakes waiters and calls the waker. Take resets the signal and the Clear
 * functions reset the requests, independently of each other.
 */
#include "engine/core/frame_signal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/core/synchronization_context.h"

namespace engine::core {

namespace {

struct SignalState {
    std::mutex mutex;
    std::condition_variable changed;
    bool isPending = false;
    std::function<void()> waker;
};

// Never destroyed: worker threads may still post while the program exits.
SignalState& State() {
    static SignalState& state = *new SignalState();
    return state;
}

}  // namespace

void FrameSignal::Notify() {
    // The frame thread looks for work itself before it waits; only other threads must wake it.
    if (SynchronizationContext::FrameThread().IsCurrentThread()) {
        return;
    }
    SignalState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.isPending) {
        return;
    }
    state.isPending = true;
    state.changed.notify_all();
    // Called with the mutex held, so SetWaker cannot replace it during the call, and the waker
    // must not call Take, WaitFor or SetWaker.
    if (state.waker) {
        state.waker();
    }
}

bool FrameSignal::WaitFor(double timeoutSeconds) {
    SignalState& state = State();
    std::unique_lock lock(state.mutex);
    // The predicate is tested before sleeping too, so an earlier notification returns at once.
    return state.changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                  [&state] { return state.isPending; });
}

bool FrameSignal::Take() {
    SignalState& state = State();
    std::lock_guard lock(state.mutex);
    const bool wasPending = state.isPending;
    state.isPending = false;
    return wasPending;
}

void FrameSignal::SetWaker(std::function<void()> waker) {
    SignalState& state = State();
    std::lock_guard lock(state.mutex);
    state.waker = std::move(waker);
}

namespace {

std::atomic<bool> isFrameRequested{false};
std::atomic<bool> isRedrawRequested{false};

}  // namespace

void FrameRequest::Raise() {
    // If three threads raise together, one gets false back and notifies; the others get true.
    if (!isFrameRequested.exchange(true)) {
        FrameSignal::Notify();
    }
}

void FrameRequest::RaiseVisual() {
    if (!isRedrawRequested.exchange(true)) {
        FrameSignal::Notify();
    }
}

bool FrameRequest::IsRaised() {
    return isFrameRequested || isRedrawRequested;
}

void FrameRequest::Clear() {
    isFrameRequested = false;
    isRedrawRequested = false;
}

void FrameRequest::ClearVisual() {
    isRedrawRequested = false;
}

}  // namespace engine::core
