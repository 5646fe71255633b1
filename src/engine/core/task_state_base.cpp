#include "engine/core/task_state_base.h"

#include <stdexcept>

#include "engine/core/operation_canceled_error.h"
#include "engine/core/unhandled_exception.h"

namespace engine::core {

std::exception_ptr TaskStateBase::Exception() const {
    if (!IsDone()) {
        return nullptr;
    }
    return _exception;
}

bool TaskStateBase::TryAwait(std::coroutine_handle<> coroutine, ResumeOn resumeOn) {
    {
        std::lock_guard lock(_mutex);
        if (_status.load(std::memory_order_relaxed) != Status::Pending) {
            return false;
        }
        if (!_isAbandoned) {
            _continuations.emplace_back(coroutine, resumeOn);
            return true;
        }
    }
    // Abandoned: the coroutine can never resume, so its frame goes now.
    coroutine.destroy();
    return true;
}

void TaskStateBase::OnCompleted(std::function<void()> callback, ResumeOn resumeOn) {
    Continuation continuation(std::move(callback), resumeOn);
    {
        std::lock_guard lock(_mutex);
        if (_status.load(std::memory_order_relaxed) == Status::Pending) {
            if (!_isAbandoned) {
                _continuations.push_back(std::move(continuation));
            }
            return;
        }
    }
    std::move(continuation).Run();
}

void TaskStateBase::Abandon() {
    std::vector<Continuation> dropped;
    {
        std::lock_guard lock(_mutex);
        if (_status.load(std::memory_order_relaxed) != Status::Pending) {
            return;
        }
        _isAbandoned = true;
        dropped.swap(_continuations);
    }
    // Destroyed outside the lock: destroying a frame may abandon further tasks.
}

bool TaskStateBase::IsCancellation(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void TaskStateBase::RethrowIfFailed() const {
    if (!IsDone()) {
        throw std::logic_error("The task has not finished yet.");
    }
    if (_exception) {
        std::rethrow_exception(_exception);
    }
}

void TaskStateBase::RunAll(std::vector<Continuation> ready) {
    for (auto& continuation : ready) {
        // A coroutine keeps its own errors; only a callback can throw here, and it must not stop
        // the others (this may run inside a coroutine's final step, where throwing terminates).
        try {
            std::move(continuation).Run();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
}

}  // namespace engine::core
