/*
 * Steps the scene through one frame at a time, mixing the scene's own passes with handlers
 * registered per phase, and tells a host whether another frame is due. Handlers of all phases
 * share one list, which RunPhase filters by phase. Removal inside a frame only marks an entry, and
 * RunFrame erases the marked ones at its end. RunFrame clears the frame request at its start, so
 * what RequestFrame raises during the frame is still there when IsFrameWanted is asked afterwards.
 */
#include "engine/scene/frame_loop.h"

#include <algorithm>
#include <exception>

#include "engine/core/clock.h"
#include "engine/core/frame_signal.h"
#include "engine/core/service_slots.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/unhandled_exception.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_assert.h"

namespace engine::scene {

namespace {

// A throw ends only the work passed in; the phase goes on with its next handler.
template <typename Work>
void RunLogged(Work&& work) {
    try {
        work();
    } catch (...) {
        core::ReportUnhandledException(std::current_exception());
    }
}

}  // namespace

FrameLoop& FrameLoop::Instance() {
    // Kept at exit like the Scene, as components may still ask for frames while they are torn
    // down.
    return core::ServiceSlots::Engine().Get<FrameLoop>(
        [] { return std::unique_ptr<FrameLoop>(new FrameLoop()); },
        core::ServiceSlots::AtExit::Keep);
}

void FrameLoop::RunFrame(double unscaledDeltaSeconds) {
    SCENE_ASSERT(!_isInFrame, "a frame cannot run inside another frame");
    _isInFrame = true;
    // What asks from here on asks for the frame after this one.
    core::FrameRequest::Clear();
    Scene& scene = Scene::Instance();
    core::Clock::Instance().BeginFrame(unscaledDeltaSeconds);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Overlaps);
    scene.RunStarts();
    scene.RunUpdates();
    RunPhase(FramePhase::Tween);
    RunLogged([this] {
        // Posted work and timers may have changed state that only later steps of the next
        // frame act on (a selectable's tint, say): one more frame settles it.
        if (core::SynchronizationContext::FrameThread().Drain() > 0) {
            RequestFrame();
        }
    });
    scene.RunLateUpdates();
    RunPhase(FramePhase::Layout);
    // Runs after Layout so that sizes set by its handlers are reported before the Render handlers
    // run.
    scene.DeliverSizeNotifications();
    RunPhase(FramePhase::Render);
    scene.DestroyMarked();
    // No phase is walking the list any more, so marked entries can go without shifting an index in
    // use.
    std::erase_if(_handlers, [](const PhaseHandler& entry) { return entry.isRemoved; });
    _isInFrame = false;
}

void FrameLoop::RunFrames(int count, double unscaledDeltaSeconds) {
    for (int i = 0; i < count; ++i) {
        RunFrame(unscaledDeltaSeconds);
    }
}

void FrameLoop::RequestFrame() {
    core::FrameRequest::Raise();
}

void FrameLoop::RequestRedraw() {
    core::FrameRequest::RaiseVisual();
}

bool FrameLoop::IsFrameWanted() const {
    if (core::FrameRequest::IsRaised()) {
        return true;
    }
    core::SynchronizationContext& context = core::SynchronizationContext::FrameThread();
    if (context.PendingCount() > 0 || context.Timers().HasFrameWaiters()) {
        return true;
    }
    std::optional<double> wait = SecondsUntilNextTimer();
    // A timer within the tolerance counts as due now, so the host runs the frame instead of
    // waiting out a tiny remainder.
    return wait.has_value() && *wait <= core::TimerQueue::Tolerance;
}

std::optional<double> FrameLoop::SecondsUntilNextTimer() const {
    std::optional<double> due = core::SynchronizationContext::FrameThread().Timers().NextDueTime();
    if (!due) {
        return std::nullopt;
    }
    // Due at 12.0 with the clock at 12.5 gives 0, not -0.5.
    return std::max(0.0, *due - core::Clock::Instance().UnscaledTime());
}

PhaseHandlerId FrameLoop::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    PhaseHandlerId id = _nextId++;
    _handlers.push_back(
        {id, phase, std::make_shared<std::function<void()>>(std::move(handler)), false});
    return id;
}

// During a frame the entry is only marked: the running phase may be walking the list.
void FrameLoop::RemovePhaseHandler(PhaseHandlerId id) {
    // An unknown id matches nothing and changes nothing.
    for (auto& entry : _handlers) {
        if (entry.id == id) {
            entry.isRemoved = true;
        }
    }
    if (!_isInFrame) {
        std::erase_if(_handlers, [](const PhaseHandler& entry) { return entry.isRemoved; });
    }
}

bool FrameLoop::HasPhaseHandler(PhaseHandlerId id) const {
    return std::any_of(_handlers.begin(), _handlers.end(), [id](const PhaseHandler& entry) {
        return entry.id == id && !entry.isRemoved;
    });
}

void FrameLoop::Reset() {
    SCENE_ASSERT(!_isInFrame, "the frame loop cannot be reset inside a frame");
    _handlers.clear();
    core::FrameRequest::Clear();
}

void FrameLoop::RunPhase(FramePhase phase) {
    // Fixed before the walk: with 3 entries, one added by a running handler lands at index 3 and
    // is left out of this pass. Indices stay valid because the list can grow but not shrink during
    // a frame.
    size_t count = _handlers.size();
    for (size_t i = 0; i < count; ++i) {
        if (_handlers[i].phase != phase || _handlers[i].isRemoved) {
            continue;
        }
        // Held by a copy: the handler may add or remove handlers while it runs.
        std::shared_ptr<std::function<void()>> handler = _handlers[i].handler;
        RunLogged(*handler);
    }
}

}  // namespace engine::scene
