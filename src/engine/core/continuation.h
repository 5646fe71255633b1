#pragma once

#include <coroutine>
#include <functional>

namespace engine::core {

// Where the code after an await goes on.
enum class ResumeOn {
    // The await was made on the frame thread: resume inline when the work completes on the frame
    // thread, otherwise through its queue.
    FrameThread,
    // The await was made on another thread: resume wherever the work completed.
    CompletingThread,
};

// One piece of code waiting for a task: a suspended coroutine or a callback. Runs at most once.
// It owns the coroutine it holds: dropped without running (the task can never finish, a queue was
// cleared), it destroys the coroutine's frame, so no frame outlives every way of reaching it.
class Continuation {
public:
    Continuation() = default;
    Continuation(std::coroutine_handle<> coroutine, ResumeOn resumeOn);
    Continuation(std::function<void()> callback, ResumeOn resumeOn);
    ~Continuation();
    Continuation(Continuation&& other) noexcept;
    Continuation& operator=(Continuation&& other) noexcept;
    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;

    // FrameThread when called on the frame thread, else CompletingThread.
    static ResumeOn CurrentContext();

    // Runs it now, or posts it to the frame thread when it must resume there and this thread is
    // another one.
    void Run() &&;

private:
    void Invoke();
    void Release();

    std::coroutine_handle<> _coroutine;
    std::function<void()> _callback;
    ResumeOn _resumeOn = ResumeOn::CompletingThread;
};

}  // namespace engine::core
