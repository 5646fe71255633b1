#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"

namespace engine::core {

// Finishes when every task has finished. Outcome, by the tasks in list order: the error of the
// first faulted task; else, when one was cancelled, cancelled; else success (with the values in
// list order). An empty list is complete at once; an empty Task in the list is a logic error.
// The resulting task completes on the thread that finished the last task; its awaiters resume as
// Task describes.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);

namespace when_all_detail {

// The outcome of finished tasks by the rule above; null when all succeeded.
template <class T>
std::exception_ptr FirstFailure(const std::vector<Task<T>>& tasks) {
    for (const auto& task : tasks) {
        if (task.IsFaulted()) {
            return task.Exception();
        }
    }
    for (const auto& task : tasks) {
        if (task.IsCanceled()) {
            return task.Exception();
        }
    }
    return nullptr;
}

// Calls finish(tasks) once, after the last task has finished, on the thread that finished it.
template <class T, class Finish>
void WhenEachDone(std::vector<Task<T>> tasks, Finish finish) {
    for (const auto& task : tasks) {
        if (!task.IsValid()) {
            throw std::invalid_argument("WhenAll: the list holds an empty Task.");
        }
    }
    if (tasks.empty()) {
        finish(tasks);
        return;
    }
    struct Shared {
        Shared(std::vector<Task<T>> all, Finish then)
            : tasks(std::move(all)), remaining(tasks.size()), finish(std::move(then)) {}
        std::vector<Task<T>> tasks;
        std::atomic<size_t> remaining;
        Finish finish;
    };
    auto shared = std::make_shared<Shared>(std::move(tasks), std::move(finish));
    for (const auto& task : shared->tasks) {
        task.State()->OnCompleted(
            [shared] {
                if (shared->remaining.fetch_sub(1) == 1) {
                    shared->finish(shared->tasks);
                }
            },
            ResumeOn::CompletingThread);
    }
}

}  // namespace when_all_detail

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    TaskCompletionSource<std::vector<T>> completion;
    auto result = completion.Task();
    when_all_detail::WhenEachDone(std::move(tasks),
                                  [completion](const std::vector<Task<T>>& done) mutable {
                                      if (auto error = when_all_detail::FirstFailure(done)) {
                                          completion.TrySetException(error);
                                          return;
                                      }
                                      std::vector<T> values;
                                      values.reserve(done.size());
                                      for (const auto& task : done) {
                                          values.push_back(task.Result());
                                      }
                                      completion.TrySetResult(std::move(values));
                                  });
    return result;
}

}  // namespace engine::core
