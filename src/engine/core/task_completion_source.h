#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/operation_canceled_error.h"
#include "engine/core/task.h"

namespace engine::core {

// Finishes a Task from outside a coroutine: bridges polled operations (web requests, SDK
// callbacks, timers, worker jobs) into tasks. Copies share one task; thread safe. The awaiting
// callers resume inside the Set call when it is made on the frame thread and they awaited there;
// otherwise as Task describes.
//
// When the last copy goes away without a result, nothing can finish the task any more: the
// coroutines waiting for it are destroyed (their frames freed, their locals' destructors run) and
// the task stays unfinished.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _core(std::make_shared<Core>()) {}

    engine::core::Task<T> Task() const { return engine::core::Task<T>(_core->state); }

    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        Require(TrySetResult(std::move(value)));
    }
    void SetResult() requires std::is_void_v<T> { Require(TrySetResult()); }
    void SetException(std::exception_ptr error) { Require(TrySetException(std::move(error))); }
    void SetCanceled() { Require(TrySetCanceled()); }

    // False when the task has already finished.
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        return _core->state->TrySetResult(std::move(value));
    }
    bool TrySetResult() requires std::is_void_v<T> { return _core->state->TrySetResult(); }
    bool TrySetException(std::exception_ptr error) {
        return _core->state->TrySetException(std::move(error));
    }
    bool TrySetCanceled() {
        return _core->state->TrySetException(std::make_exception_ptr(OperationCanceledError()));
    }

private:
    struct Core {
        std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
        Core() = default;
        Core(const Core&) = delete;
        Core& operator=(const Core&) = delete;
        ~Core() { state->Abandon(); }
    };

    static void Require(bool isSet) {
        if (!isSet) {
            throw std::logic_error("The task has already finished.");
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace engine::core
