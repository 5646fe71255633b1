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
//
// A visual request only says that something drawn may look different (a moved element, a new
// tint). The UI's render step drops the visual requests raised so far when its picture came
// out unchanged: a ring turning where it is clipped away, or under a transparent group, then
// asks for no more frames. Anything else (work to do, time that must pass) is a plain request.
class FrameRequest {
public:
    static void Raise();
    static void RaiseVisual();
    static bool IsRaised();
    // The frame loop clears both as a frame begins.
    static void Clear();
    // The picture came out unchanged: the visual requests so far are answered.
    static void ClearVisual();
};

}  // namespace engine::core
