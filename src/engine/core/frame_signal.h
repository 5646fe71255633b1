#pragma once

#include <functional>

namespace engine::core {

// Wakes a frame host that waits because nothing asked for a frame. Any thread may notify
// (work posted to the frame thread, a timer added, an automation line read); on the frame
// thread itself it does nothing, as that thread looks for work before it waits. Notifications
// coalesce until the host takes them. A headless host waits in WaitFor; a host that waits on
// the window's events installs a waker, which pushes an event into that wait.
class FrameSignal {
public:
    static void Notify();
    // Blocks until a notification is pending or the timeout passes; true when one is pending.
    // It stays pending until Take.
    static bool WaitFor(double timeoutSeconds);
    // Clears the pending notification; true when there was one.
    static bool Take();
    // Runs on the notifying thread when a notification arrives while none is pending; empty to
    // remove. The waker must not notify again.
    static void SetWaker(std::function<void()> waker);
};

// The request for one more frame, kept here so that layers below the frame loop (pictures,
// renderers) can ask too; scene::FrameLoop::RequestFrame is the usual way in. Any thread may
// raise it; raising it also notifies the FrameSignal.
class FrameRequest {
public:
    static void Raise();
    static bool IsRaised();
    // The frame loop clears it as a frame begins.
    static void Clear();
};

}  // namespace engine::core
