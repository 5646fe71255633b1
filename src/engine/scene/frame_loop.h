#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
class FrameLoop {
public:
    static FrameLoop& Instance();

    void RunFrame(double unscaledDeltaSeconds);
    void RunFrames(int count, double unscaledDeltaSeconds);
    bool IsInFrame() const { return _isInFrame; }

    // Handlers of one phase run in the order they were added; a handler added during a frame
    // first runs in the next one.
    PhaseHandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler);
    void RemovePhaseHandler(PhaseHandlerId id);
    bool HasPhaseHandler(PhaseHandlerId id) const;

    // Drops every phase handler (a fresh engine in tests). Ids are never reused.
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
