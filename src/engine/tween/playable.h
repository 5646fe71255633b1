#pragma once

#include <memory>

namespace engine::tween {

// What the TweenSystem drives each tween step: a standalone Tween or a Sequence.
class Playable : public std::enable_shared_from_this<Playable> {
public:
    virtual ~Playable() = default;

    virtual bool IsPlaying() const = 0;
    // Stops where it stands; see the subclasses for which callbacks it raises.
    virtual void Kill() = 0;

    // A decoration that runs for as long as its object lives (a loading ring's pulse): it asks
    // for frames only while what it moves is seen (FrameLoop::RequestRedraw), so a hidden one
    // lets a waiting host rest. Only for tweens whose callbacks do nothing but look.
    void SetIsDecoration(bool isDecoration) { _isDecoration = isDecoration; }
    bool IsDecoration() const { return _isDecoration; }

protected:
    friend class TweenSystem;

    // Advances by deltaTime (scaled frame time).
    virtual void Step(float deltaTime) = 0;
    // Stops without any callback (a fresh engine in tests).
    virtual void Discard() = 0;
    // True while the system should keep stepping it.
    virtual bool IsScheduled() const { return IsPlaying(); }

private:
    bool _isDecoration = false;
};

}  // namespace engine::tween
