/*
 * Runs posted jobs one at a time on a worker thread that the first Post starts. Post, Work and
 * WaitIdle share the queue and its flags under one mutex; one condition wakes the worker, the
 * other wakes those waiting for the queue to drain. The destructor asks for a stop and joins, and
 * jobs already queued still run first.
 */
#include "platform/ads_sdk/admob_event_thread.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"

namespace platform::ads_sdk {

AdmobEventThread& AdmobEventThread::Instance() {
    return engine::core::ServiceSlots::App().Get<AdmobEventThread>([] {
        auto thread = std::make_unique<AdmobEventThread>();
        // Set before the first Post can start the thread, which binds itself to these slots.
        thread->_services = &engine::core::ServiceSlots::App();
        return thread;
    });
}

AdmobEventThread::~AdmobEventThread() {
    {
        std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _hasWork.notify_all();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void AdmobEventThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_isStopping) {
            return;
        }
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) {
            _thread = std::thread([this] {
                engine::core::ServiceSlots::BindThread(engine::core::ServiceSlots::Layer::App,
                                                       _services);
                Work();
            });
        }
    }
    _hasWork.notify_one();
}

void AdmobEventThread::WaitIdle() {
    std::unique_lock lock(_mutex);
    _isIdle.wait(lock, [this] { return _jobs.empty() && !_isRunningJob; });
}

bool AdmobEventThread::IsCurrentThread() const {
    std::lock_guard lock(_mutex);
    // Before the first job the thread has an empty id, which matches no running thread, so the
    // answer is false.
    return _thread.get_id() == std::this_thread::get_id();
}

void AdmobEventThread::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _hasWork.wait(lock, [this] { return _isStopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _isRunningJob = true;
        // Unlocked while the job runs, so that a job may itself call Post.
        lock.unlock();
        try {
            job();
        } catch (...) {
            // An app handler that throws must not end the network's thread.
            engine::core::ReportUnhandledException(std::current_exception());
        }
        // Frees what the job captured before the lock is retaken and before WaitIdle can see the
        // queue as idle.
        job = nullptr;
        lock.lock();
        _isRunningJob = false;
        if (_jobs.empty()) {
            _isIdle.notify_all();
        }
    }
}

}  // namespace platform::ads_sdk
