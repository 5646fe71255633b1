#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_state_base.h"

namespace engine::core {

// The shared state of a Task<T>: the base's outcome plus the value. Thread safe.
template <class T>
class TaskState : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        return TryFinish(nullptr, [&] { _value.emplace(std::move(value)); });
    }
    bool TrySetException(std::exception_ptr error) {
        return TryFinish(std::move(error), [] {});
    }

    // The coroutine path: its body stores the outcome, its final step publishes it.
    void StageValue(T value) { _value.emplace(std::move(value)); }
    void StageException(std::exception_ptr error) { _stagedError = std::move(error); }
    void FinishStaged() {
        TryFinish(std::exchange(_stagedError, nullptr), [] {});
    }

    // The value, or the error rethrown. Every reader gets a copy; a move-only value goes to the
    // first reader.
    T GetResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>) {
            return *_value;
        } else {
            return std::move(*_value);
        }
    }

private:
    std::optional<T> _value;
    std::exception_ptr _stagedError;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult() {
        return TryFinish(nullptr, [] {});
    }
    bool TrySetException(std::exception_ptr error) {
        return TryFinish(std::move(error), [] {});
    }

    void StageException(std::exception_ptr error) { _stagedError = std::move(error); }
    void FinishStaged() {
        TryFinish(std::exchange(_stagedError, nullptr), [] {});
    }

    void GetResult() { RethrowIfFailed(); }

private:
    std::exception_ptr _stagedError;
};

}  // namespace engine::core
