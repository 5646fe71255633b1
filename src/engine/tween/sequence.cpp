#include "engine/tween/sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/unhandled_exception.h"
#include "engine/scene/scene_assert.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>(Passkey{});
    TweenSystem::Instance().Add(sequence);
    return sequence;
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    return Insert(_duration, tween);
}

Sequence& Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
    SCENE_ASSERT(tween != nullptr, "a sequence cannot hold a null tween");
    SCENE_ASSERT(!tween->_isInSequence && tween->_state == Tween::State::Waiting,
                 "a tween can join a sequence only before it starts playing on its own");
    tween->_isInSequence = true;
    if (_isKilled) {
        // Nothing will ever step it: a tween given to a finished sequence just stops.
        tween->Kill();
        return *this;
    }
    float start = std::max(0.0f, atTime);
    _duration = std::max(_duration, start + tween->Duration());
    auto position =
        std::upper_bound(_slots.begin(), _slots.end(), start,
                         [](float time, const Slot& slot) { return time < slot.start; });
    _slots.insert(position, Slot{start, std::move(tween)});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    _duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Sequence& Sequence::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

Sequence& Sequence::SetLink(scene::ObjectRef<scene::SceneObject> owner) {
    _link = std::move(owner);
    return *this;
}

void Sequence::Kill() {
    if (_link && !_link->IsAlive()) {
        Discard();
        return;
    }
    Finish(false);
}

void Sequence::Step(float deltaTime) {
    if (_isKilled) {
        return;
    }
    if (_link && !_link->IsAlive()) {
        Discard();
        return;
    }
    _elapsed = std::min(_elapsed + deltaTime, _duration);
    AdvanceSlots();
    if (!_isKilled && _elapsed >= _duration) {
        Finish(true);
    }
}

void Sequence::Discard() {
    _isKilled = true;
    _onComplete = nullptr;
    _onKill = nullptr;
    for (auto& slot : _slots) {
        slot.tween->Discard();
    }
}

// Slots are sorted by start, so the walk can stop at the first one that has not started.
// A slot that ends now reaches its end value before a later slot reads its start value.
void Sequence::AdvanceSlots() {
    for (size_t i = 0; i < _slots.size() && !_isKilled; ++i) {
        float local = _elapsed - _slots[i].start;
        if (local < 0) {
            break;
        }
        std::shared_ptr<Tween> tween = _slots[i].tween;
        if (tween->_state != Tween::State::Waiting && tween->_state != Tween::State::Playing) {
            continue;
        }
        if (tween->IsLinkLost()) {
            tween->Kill();
            continue;
        }
        if (tween->_state == Tween::State::Waiting) {
            tween->Begin();
        }
        tween->GoTo(local);
    }
}

// Marked killed before any callback runs: a Kill() from inside OnComplete or OnKill is a
// no-op, so the kill notification fires exactly once.
void Sequence::Finish(bool isComplete) {
    if (_isKilled) {
        return;
    }
    _isKilled = true;
    for (auto& slot : _slots) {
        slot.tween->Kill();
    }
    auto onComplete = std::move(_onComplete);
    auto onKill = std::move(_onKill);
    _onComplete = nullptr;
    _onKill = nullptr;
    // The kill notification is promised either way: a failing completion must not take it away.
    if (isComplete && onComplete) {
        try {
            onComplete();
        } catch (...) {
            core::ReportUnhandledException(std::current_exception());
        }
    }
    if (onKill) {
        onKill();
    }
}

}  // namespace engine::tween
