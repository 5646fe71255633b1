#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine::scene {

// The steps of a frame that higher layers fill in.
enum class FramePhase { Input, Overlaps, Tween, Layout, Render };

using PhaseHandlerId = uint64_t;

// Runs one frame at a time, always in this order:
//    1. Clock::BeginFrame(delta)            7. frame-thread queue drain (continuations,
//    2. Input phase handlers                   due timers, posted work)
//    3. Overlaps phase handlers (physics)   8. LateUpdate
//    4. Start of newly active components    9. Layout phase handlers
//    5. Update                             10. size notifications
//    6. Tween phase handlers (scaled time) 11. Render phase handlers
//                                          12. end-of-frame destruction
// An exception thrown by a hook, a handler or posted work is written to the log as an
// exception entry and the frame goes on.
//
// Demand: a host that runs frames only when there is something to do (AppHost) asks
// IsFrameWanted after each frame and otherwise waits until the next timer or a FrameSignal.
// Whatever changes the scene or keeps moving asks for the next frame with RequestFrame: tree
// and layout changes, new components, running tweens, moving scroll views, live particles, open
// full-screen ads, a pressed pointer, a frame that ran posted work, started components,
// delivered size notifications or destroyed objects, and a frame whose picture changed. What
// only changes how things look (a moved element, a turning spinner, a new tint) asks with
// RequestRedraw, which the render step drops when the picture came out the same. Posted work,
// due timers and frame waiters (NextFrame) count by themselves. Tests that step frames
// themselves are not affected: RunFrame never waits.
class FrameLoop {
public:
    static FrameLoop& Instance();

    void RunFrame(double unscaledDeltaSeconds);
    void RunFrames(int count, double unscaledDeltaSeconds);
    bool IsInFrame() const { return _isInFrame; }

    // Asks for one more frame: during a frame, for the one after it; between frames, for the
    // next. Any thread may ask; from another thread it also wakes a waiting host.
    void RequestFrame();
    // Asks for a frame to show a visual change (see core::FrameRequest): dropped when the
    // frame's picture comes out unchanged.
    void RequestRedraw();
    // Whether the next frame has something to do (see Demand above).
    bool IsFrameWanted() const;
    // Unscaled seconds until the frame thread's next timer is due (0 when overdue); none when
    // no timer waits.
    std::optional<double> SecondsUntilNextTimer() const;

    // Handlers of one phase run in the order they were added; a handler added during a frame
    // first runs in the next one.
    PhaseHandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(PhaseHandlerId id);
    bool HasPhaseHandler(PhaseHandlerId id) const;

    // Drops every phase handler and the request for a frame (a fresh engine in tests). Ids are
    // never reused.
    void Reset();

private:
    struct PhaseHandler {
        PhaseHandlerId id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> handler;
        bool isRemoved;
    };

    FrameLoop() = default;
    void RunPhase(FramePhase phase);

    std::vector<PhaseHandler> _handlers;
    PhaseHandlerId _nextId = 1;
    bool _isInFrame = false;
};

}  // namespace engine::scene
