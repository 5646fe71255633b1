#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"

namespace engine::core {

class ServiceSlots;

// A small fixed pool of worker threads for the jobs the app sends off the frame thread (file
// reads, JSON parses, deletions, picture decoding). The threads start with the first job; the
// pool finishes the queued jobs and joins them when it is destroyed (for Instance(): with its
// engine context, or at exit).
class WorkerPool {
public:
    static WorkerPool& Instance();

    // 0 picks half the hardware threads, kept between 2 and 4.
    explicit WorkerPool(size_t threadCount = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs the job on a pool thread. A job that throws is logged as an exception entry.
    void Enqueue(std::function<void()> job);
    // Blocks until no job is queued or running (tests; never from a pool thread).
    void WaitIdle();

    size_t ThreadCount() const { return _threadCount; }
    // True on one of this pool's threads.
    bool IsWorkerThread() const;

private:
    void StartLocked();
    void Work();

    const size_t _threadCount;
    // The engine context's slots that hold this pool (Instance()); its threads resolve through
    // them. Null for a pool of its own.
    ServiceSlots* _services = nullptr;
    mutable std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _isIdle;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    size_t _running = 0;
    bool _isStopping = false;
};

// Runs fn on a pool thread; the task gives its result or its exception (an OperationCanceledError
// makes it cancelled). The awaiting caller resumes on its own context: awaited on the frame
// thread, the rest is posted to the frame queue. fn may be move-only.
//
// GCC 12: pass a named closure (`auto job = [s] {...}; auto task = RunOnWorker(job);`) or at least
// never create the closure inside a co_await operand (see TaskPromiseBase).
template <class F>
auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F>> {
    using Result = std::invoke_result_t<F>;
    TaskCompletionSource<Result> completion;
    auto task = completion.Task();
    auto shared = std::make_shared<F>(std::move(fn));
    WorkerPool::Instance().Enqueue([completion, shared]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                (*shared)();
                completion.TrySetResult();
            } else {
                completion.TrySetResult((*shared)());
            }
        } catch (...) {
            completion.TrySetException(std::current_exception());
        }
    });
    return task;
}

}  // namespace engine::core
