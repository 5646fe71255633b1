#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_promise.h"
#include "engine/core/task_state.h"

namespace engine::core {

// An asynchronous operation with the semantics of an async method under a synchronisation
// context (docs/engine.md, "Async tasks"):
//   - Eager: a coroutine returning Task runs synchronously until its first await of something
//     unfinished.
//   - An await begun on the frame thread resumes on the frame thread. When the awaited task
//     completes on the frame thread, the awaiting caller resumes at once, inside the call that
//     completed it, so a chain of awaiting callers unwinds in that call. Completed on another
//     thread, the rest is posted to SynchronizationContext::FrameThread().
//   - An await begun on another thread resumes on the thread that completed the task.
//   - Errors travel to the awaiter (`co_await` rethrows). A task that nobody awaits keeps running;
//     its failure is kept in the task and never stops the program.
//
// A Task is a cheap copyable handle to shared state: several awaiters, WhenAll and
// TaskExtensions::DontIgnoreException may all watch one task. A default-constructed Task is empty
// (IsValid false): awaiting it fails with std::logic_error.
//
// States: running → succeeded (IsCompletedSuccessfully), faulted (IsFaulted: an error other than
// cancellation) or cancelled (IsCanceled: OperationCanceledError). IsDone covers all three.
//
// Awaiting: only named tasks (`auto t = F(); co_await t;`), see TaskPromiseBase for why.
template <class T = void>
class Task {
public:
    using promise_type = TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    bool IsDone() const { return _state && _state->IsDone(); }
    bool IsCompletedSuccessfully() const { return _state && _state->IsCompletedSuccessfully(); }
    bool IsFaulted() const { return _state && _state->IsFaulted(); }
    bool IsCanceled() const { return _state && _state->IsCanceled(); }

    // The value, or the task's error rethrown; std::logic_error while the task runs (the frame
    // thread never blocks on a task).
    T Result() const {
        if (!_state) {
            throw std::logic_error("Result of an empty Task.");
        }
        return _state->GetResult();
    }
    // The error of a faulted or cancelled task, else null.
    std::exception_ptr Exception() const { return _state ? _state->Exception() : nullptr; }

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<TaskState<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<TaskState<T>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        return FromException(std::make_exception_ptr(OperationCanceledError()));
    }

    const std::shared_ptr<TaskState<T>>& State() const { return _state; }

private:
    std::shared_ptr<TaskState<T>> _state;
};

}  // namespace engine::core
