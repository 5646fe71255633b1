/*
 * Turns entries in the frame thread's timer queue into tasks. The returned task and the callbacks
 * that can end it share one completion source. In Delay the timer and the token's callback
 * compete, and whichever runs first withdraws the other.
 */
#include "engine/core/delay.h"

#include <memory>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/task_completion_source.h"

namespace engine::core {

Task<> Delay(std::chrono::milliseconds duration, CancellationToken token) {
    // Checked before the duration, so a cancelled token wins even over a wait of 0 ms.
    if (token.IsCancellationRequested()) {
        return Task<>::FromCanceled();
    }
    if (duration.count() <= 0) {
        return Task<>::CompletedTask();
    }
    TaskCompletionSource<> completion;
    auto& timers = SynchronizationContext::FrameThread().Timers();
    // Milliseconds become seconds on the clock's scale: 1500 ms asked for at 10.0 is due at 11.5.
    double due = Clock::Instance().UnscaledTime() + static_cast<double>(duration.count()) / 1000.0;
    // Freed when the wait ends either way, so a long-lived token does not collect dead callbacks.
    auto registration = std::make_shared<CancellationRegistration>();
    // The timer comes first because the cancel callback needs its id; the registration is filled
    // in afterwards through the shared pointer this lambda already holds.
    TimerQueue::TimerId id = timers.AddAt(due, [completion, registration]() mutable {
        registration->Dispose();
        completion.TrySetResult();
    });
    if (token.CanBeCanceled()) {
        *registration = token.Register([completion, id, &timers]() mutable {
            timers.Remove(id);
            completion.TrySetCanceled();
        });
    }
    return completion.Task();
}

Task<> NextFrame() {
    TaskCompletionSource<> completion;
    SynchronizationContext::FrameThread().Timers().AddAtFrame(
        Clock::Instance().FrameCount() + 1, [completion]() mutable { completion.TrySetResult(); });
    return completion.Task();
}

}  // namespace engine::core
