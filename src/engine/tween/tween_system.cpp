#include "engine/tween/tween_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/clock.h"
#include "engine/core/service_slots.h"
#include "engine/core/unhandled_exception.h"

namespace engine::tween {

TweenSystem& TweenSystem::Instance() {
    return core::ServiceSlots::Engine().Get<TweenSystem>(
        [] { return std::unique_ptr<TweenSystem>(new TweenSystem()); },
        core::ServiceSlots::AtExit::Keep);
}

void TweenSystem::Add(std::shared_ptr<Playable> playable) {
    EnsureRegistered();
    _playing.push_back(std::move(playable));
    // It takes its first step in the next frame's tween step.
    scene::FrameLoop::Instance().RequestFrame();
}

// Only what was playing when the step began is stepped; a tween whose getter, setter or
// callback throws is killed (its kill notification still runs) and the error logged.
void TweenSystem::Step(float deltaTime) {
    size_t count = _playing.size();
    // Playing tweens move things in the next frame too; the one after the last tween ended
    // settles what its completion set off. Decorations only ask to be seen.
    if (std::any_of(_playing.begin(), _playing.end(),
                    [](const auto& playable) { return !playable->IsDecoration(); })) {
        scene::FrameLoop::Instance().RequestFrame();
    } else if (count > 0) {
        scene::FrameLoop::Instance().RequestRedraw();
    }
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Playable> playable = _playing[i];
        if (!playable->IsScheduled()) {
            continue;
        }
        try {
            playable->Step(deltaTime);
        } catch (...) {
            core::ReportUnhandledException(std::current_exception());
            try {
                playable->Kill();
            } catch (...) {
                core::ReportUnhandledException(std::current_exception());
            }
        }
    }
    std::erase_if(_playing, [](const auto& playable) { return !playable->IsScheduled(); });
}

void TweenSystem::KillAll() {
    // Iterates a copy because a kill callback may add to _playing.
    std::vector<std::shared_ptr<Playable>> playing = _playing;
    for (auto& playable : playing) {
        playable->Kill();
    }
    std::erase_if(_playing, [](const auto& playable) { return !playable->IsScheduled(); });
}

void TweenSystem::Reset() {
    std::vector<std::shared_ptr<Playable>> playing = std::move(_playing);
    _playing.clear();
    for (auto& playable : playing) {
        playable->Discard();
    }
}

size_t TweenSystem::PlayingCount() const {
    return static_cast<size_t>(std::count_if(_playing.begin(), _playing.end(),
                                             [](const auto& p) { return p->IsScheduled(); }));
}

void TweenSystem::EnsureRegistered() {
    auto& loop = scene::FrameLoop::Instance();
    if (_handlerId != 0 && loop.HasPhaseHandler(_handlerId)) {
        return;
    }
    _handlerId = loop.AddPhaseHandler(scene::FramePhase::Tween,
                                      [this] { Step(core::Clock::Instance().DeltaTime()); });
}

}  // namespace engine::tween
