#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::core {
class ServiceSlots;
}

namespace platform::ads_sdk {

// The first network's own thread: its stand-in raises every event of its ad objects here, as
// the real SDK does on its threads, so the app must hand results to the frame thread itself
// (AdmobEventExecutor). Jobs run one at a time in the order posted. The thread starts with the
// first job and is joined when the program ends.
class AdmobEventThread {
public:
    static AdmobEventThread& Instance();

    AdmobEventThread() = default;
    ~AdmobEventThread();
    AdmobEventThread(const AdmobEventThread&) = delete;
    AdmobEventThread& operator=(const AdmobEventThread&) = delete;

    void Post(std::function<void()> job);
    // Blocks until nothing is queued or running (tests; never from this thread).
    void WaitIdle();
    bool IsCurrentThread() const;

private:
    void Work();

    mutable std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _isIdle;
    std::deque<std::function<void()>> _jobs;
    std::thread _thread;
    bool _isRunningJob = false;
    bool _isStopping = false;
    // The app context's slots that hold this thread (Instance()); its jobs resolve through them.
    engine::core::ServiceSlots* _services = nullptr;
};

}  // namespace platform::ads_sdk
