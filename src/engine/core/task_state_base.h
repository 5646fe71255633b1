#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/continuation.h"

namespace engine::core {

// The shared state behind a Task, without its value: outcome, error and waiting continuations.
// Thread safe. Internal to Task, TaskCompletionSource and the combinators.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    bool IsDone() const { return _status.load(std::memory_order_acquire) != Status::Pending; }
    bool IsCompletedSuccessfully() const {
        return _status.load(std::memory_order_acquire) == Status::Succeeded;
    }
    bool IsFaulted() const { return _status.load(std::memory_order_acquire) == Status::Faulted; }
    bool IsCanceled() const { return _status.load(std::memory_order_acquire) == Status::Canceled; }
    // The error of a faulted or cancelled task; null otherwise.
    std::exception_ptr Exception() const;

    // Parks a suspended coroutine until the task finishes. False when the task has already
    // finished: the caller resumes at once and keeps the coroutine.
    bool TryAwait(std::coroutine_handle<> coroutine, ResumeOn resumeOn);
    // Runs the callback once the task has finished (now, when it already has).
    void OnCompleted(std::function<void()> callback, ResumeOn resumeOn);
    // Nothing can finish this task any more: destroy what waits for it.
    void Abandon();

    // True for an OperationCanceledError.
    static bool IsCancellation(const std::exception_ptr& error);

protected:
    enum class Status { Pending, Succeeded, Faulted, Canceled };

    // Finishes with `error` (null: success) after running `store` under the lock; then runs the
    // continuations on this thread (or posts them, see Continuation). False when already finished.
    template <class Store>
    bool TryFinish(std::exception_ptr error, Store&& store) {
        std::vector<Continuation> ready;
        {
            std::lock_guard lock(_mutex);
            if (_status.load(std::memory_order_relaxed) != Status::Pending || _isAbandoned) {
                return false;
            }
            store();
            Status status = Status::Succeeded;
            if (error) {
                status = IsCancellation(error) ? Status::Canceled : Status::Faulted;
            }
            _exception = std::move(error);
            _status.store(status, std::memory_order_release);
            ready.swap(_continuations);
        }
        RunAll(std::move(ready));
        return true;
    }

    void RethrowIfFailed() const;

private:
    static void RunAll(std::vector<Continuation> ready);

    mutable std::mutex _mutex;
    std::atomic<Status> _status = Status::Pending;
    std::exception_ptr _exception;
    std::vector<Continuation> _continuations;
    bool _isAbandoned = false;
};

}  // namespace engine::core
