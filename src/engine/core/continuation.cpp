/*
 * Keeps one waiting piece of work, a coroutine handle or a callback, and gives it up at most once.
 * A move, a release and an invocation all empty the source member, so a handle has one owner and
 * the destructor has nothing to destroy once the work has run. Run chooses the thread and Invoke
 * does the resuming there.
 */
#include "engine/core/continuation.h"

#include <memory>
#include <utility>

#include "engine/core/synchronization_context.h"

namespace engine::core {

Continuation::Continuation(std::coroutine_handle<> coroutine, ResumeOn resumeOn)
    : _coroutine(coroutine), _resumeOn(resumeOn) {}

Continuation::Continuation(std::function<void()> callback, ResumeOn resumeOn)
    : _callback(std::move(callback)), _resumeOn(resumeOn) {}

Continuation::~Continuation() {
    Release();
}

Continuation::Continuation(Continuation&& other) noexcept
    : _coroutine(std::exchange(other._coroutine, nullptr)),
      _callback(std::exchange(other._callback, nullptr)),
      _resumeOn(other._resumeOn) {}

Continuation& Continuation::operator=(Continuation&& other) noexcept {
    if (this != &other) {
        // The work held so far is dropped first; overwriting its handle would leave that suspended
        // frame with no owner.
        Release();
        _coroutine = std::exchange(other._coroutine, nullptr);
        _callback = std::exchange(other._callback, nullptr);
        _resumeOn = other._resumeOn;
    }
    return *this;
}

void Continuation::Release() {
    if (auto coroutine = std::exchange(_coroutine, nullptr)) {
        coroutine.destroy();
    }
    _callback = nullptr;
}

ResumeOn Continuation::CurrentContext() {
    return SynchronizationContext::FrameThread().IsCurrentThread() ? ResumeOn::FrameThread
                                                                   : ResumeOn::CompletingThread;
}

void Continuation::Run() && {
    auto& frameThread = SynchronizationContext::FrameThread();
    if (_resumeOn == ResumeOn::FrameThread && !frameThread.IsCurrentThread()) {
        // std::function must be copyable; the shared owner keeps the frame-owning rule intact.
        auto posted = std::make_shared<Continuation>(std::move(*this));
        // If the queue drops this lambda without calling it, the last shared owner goes and the
        // destructor destroys the waiting frame.
        frameThread.Post([posted] { posted->Invoke(); });
        return;
    }
    Invoke();
}

void Continuation::Invoke() {
    // Emptied before resuming, because the coroutine may run to its end and free its own frame
    // inside the call; a handle still stored here would then be destroyed a second time.
    if (auto coroutine = std::exchange(_coroutine, nullptr)) {
        coroutine.resume();
    } else if (auto callback = std::exchange(_callback, nullptr)) {
        callback();
    }
}

}  // namespace engine::core
