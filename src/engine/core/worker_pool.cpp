/*
 * Runs queued jobs on a fixed set of threads, with one mutex guarding the queue, the thread list,
 * the running count and the stop flag. Enqueue starts the threads with the first job and wakes one
 * per job; each loops in Work, taking jobs in queue order under the lock and running them outside
 * it. The destructor raises the stop flag, and the threads leave once the queue is empty.
 */
#include "engine/core/worker_pool.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"

namespace engine::core {

WorkerPool& WorkerPool::Instance() {
    return ServiceSlots::Engine().Get<WorkerPool>([] {
        auto pool = std::make_unique<WorkerPool>();
        pool->_services = &ServiceSlots::Engine();
        return pool;
    });
}

// hardware_concurrency may report 0, which the clamp lifts to 2; 6 hardware threads give 3, and 16
// give 8, cut to 4.
WorkerPool::WorkerPool(size_t threadCount)
    : _threadCount(threadCount != 0
                       ? threadCount
                       : std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, 4)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _hasWork.notify_all();
    for (auto& thread : _threads) {
        thread.join();
    }
}

void WorkerPool::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_threads.empty()) {
            StartLocked();
        }
        _jobs.push_back(std::move(job));
    }
    _hasWork.notify_one();
}

void WorkerPool::WaitIdle() {
    // Checked before locking, since IsWorkerThread takes the same non-recursive mutex.
    if (IsWorkerThread()) {
        throw std::logic_error("WaitIdle on a worker thread would never return.");
    }
    std::unique_lock lock(_mutex);
    _isIdle.wait(lock, [this] { return _jobs.empty() && _running == 0; });
}

bool WorkerPool::IsWorkerThread() const {
    std::lock_guard lock(_mutex);
    auto self = std::this_thread::get_id();
    return std::any_of(_threads.begin(), _threads.end(),
                       [self](const std::thread& thread) { return thread.get_id() == self; });
}

void WorkerPool::StartLocked() {
    for (size_t i = 0; i < _threadCount; ++i) {
        _threads.emplace_back([this] {
            ServiceSlots::BindThread(ServiceSlots::Layer::Engine, _services);
            Work();
        });
    }
}

void WorkerPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _hasWork.wait(lock, [this] { return _isStopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            return;  // stopping, and every queued job has run
        }
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        // Counted in the same locked stretch as the pop, so WaitIdle cannot see an empty queue and
        // no running job while this one is in hand.
        ++_running;
        lock.unlock();
        try {
            job();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
        job = nullptr;  // its captures go before the pool counts the job as done
        lock.lock();
        --_running;
        if (_jobs.empty() && _running == 0) {
            _isIdle.notify_all();
        }
    }
}

}  // namespace engine::core
