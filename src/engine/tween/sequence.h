#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/object_ref.h"

#include "engine/tween/playable.h"
#include "engine/tween/tween.h"

namespace engine::tween {

// Tweens laid out on one timeline. A sequence plays as soon as it is created.
//   Append(t)       t starts at the current end of the sequence
//   Insert(time, t) t starts at that time (Insert(0, t) runs alongside from the start)
// When the timeline reaches its end every tween stands at its end, OnComplete is raised, and
// the sequence is killed automatically. Kill() stops every tween where it stands and raises
// the kill notification at once, inside the call. Either way OnKill fires exactly once and the
// sequence is no longer playing. An empty or zero-length sequence ends at the next tween step
// (even at time scale 0).
class Sequence : public Playable {
public:
    static std::shared_ptr<Sequence> Create();

    // A tween given to a sequence no longer plays on its own; one that already started on its
    // own, or belongs to another sequence, cannot be added (an assertion).
    Sequence& Append(std::shared_ptr<Tween> tween);
    Sequence& Insert(float atTime, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(float seconds);
    // Raised at the end of the timeline (before OnKill); not when killed early. One that throws
    // is logged and reported, and OnKill still follows.
    Sequence& OnComplete(std::function<void()> callback);
    // Raised once, when the sequence ends or is killed; replaces an earlier callback.
    Sequence& OnKill(std::function<void()> callback);
    // Once this object is gone the sequence stops without any callback: its callbacks belong
    // to that object's components, which no longer exist.
    Sequence& SetLink(scene::ObjectRef<scene::SceneObject> owner);

    void Kill() override;
    bool IsPlaying() const override { return !_isKilled; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _elapsed; }

protected:
    void Step(float deltaTime) override;
    void Discard() override;

private:
    struct Passkey {};

public:
    explicit Sequence(Passkey) {}

private:
    struct Slot {
        float start;
        std::shared_ptr<Tween> tween;
    };

    void Adopt(const std::shared_ptr<Tween>& tween);
    // Brings every slot to the current elapsed time, in start order.
    void AdvanceSlots();
    void Finish(bool isComplete);

    std::vector<Slot> _slots;
    float _duration = 0;
    float _elapsed = 0;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;
    std::optional<scene::ObjectRef<scene::SceneObject>> _link;
    bool _isKilled = false;
};

}  // namespace engine::tween
