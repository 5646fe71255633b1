#pragma once

#include <coroutine>
#include <memory>
#include <utility>

#include "engine/core/continuation.h"
#include "engine/core/task_state.h"

namespace engine::core {

// What `co_await task` uses inside a Task coroutine. It shares the task's state, so the awaited
// Task object may be reassigned while the coroutine waits.
//
// Resuming (docs/engine.md, "Async tasks"): an await begun on the frame thread resumes on the frame
// thread (inline when the task completes there, else through the frame queue); one begun on any
// other thread resumes on the thread that completed the task.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

    bool await_ready() const noexcept { return _state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> coroutine) {
        return _state->TryAwait(coroutine, Continuation::CurrentContext());
    }
    T await_resume() { return _state->GetResult(); }

private:
    std::shared_ptr<TaskState<T>> _state;
};

}  // namespace engine::core
