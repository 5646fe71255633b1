#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/task_awaiter.h"
#include "engine/core/task_frame_allocator.h"
#include "engine/core/task_state.h"

namespace engine::core {

template <class T>
class Task;

// The promise of a Task coroutine. Eager: the body runs inside the call until its first await of
// something unfinished. The frame is freed exactly once:
//   - at the end of the body: the final step destroys the frame, then publishes the outcome, so
//     awaiting callers resume after the body's locals are gone;
//   - or when the coroutine can never resume (what it awaits was abandoned, or the queue holding
//     its continuation was cleared): its Continuation destroys it, and this task is abandoned too.
//
// Only Task objects can be awaited, and only as named objects: `co_await SomeCall()` does not
// compile. GCC 12 destroys temporaries of a co_await operand twice (`co_await RunOnWorker([s]
// {..})` frees the captured string twice), so the rule is: name the task, then await it:
//     auto read = RunOnWorker([path] { return Read(path); });
//     std::string text = co_await read;
// Keep one co_await per statement and put its result in a named local.
template <class T>
class TaskPromiseBase : public TaskFrameAllocator {
public:
    TaskPromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
    ~TaskPromiseBase() {
        if (!_isFinished) {
            _state->Abandon();
        }
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    Task<T> get_return_object() { return Task<T>(_state); }
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
            auto& promise = coroutine.promise();
            promise._isFinished = true;
            std::shared_ptr<TaskState<T>> state = promise._state;
            coroutine.destroy();
            state->FinishStaged();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { _state->StageException(std::current_exception()); }

    template <class U>
    TaskAwaiter<U> await_transform(const Task<U>& task) {
        if (!task.IsValid()) {
            throw std::logic_error("Awaiting an empty Task.");
        }
        return TaskAwaiter<U>(task.State());
    }
    // A temporary task: name it first (see above).
    template <class U>
    TaskAwaiter<U> await_transform(Task<U>&& task) = delete;

protected:
    std::shared_ptr<TaskState<T>> _state;
    bool _isFinished = false;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    void return_value(T value) { this->_state->StageValue(std::move(value)); }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    void return_void() {}
};

}  // namespace engine::core
