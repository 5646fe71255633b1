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

protected:
    friend class TweenSystem;

    // Advances by deltaTime (scaled frame time).
    virtual void Step(float deltaTime) = 0;
    // Stops without any callback (a fresh engine in tests).
    virtual void Discard() = 0;
    // True while the system should keep stepping it.
    virtual bool IsScheduled() const { return IsPlaying(); }
};

}  // namespace engine::tween
