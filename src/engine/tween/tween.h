#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/playable.h"

namespace engine::scene {
class RectTransform;
class SceneObject;
}  // namespace engine::scene

namespace engine::tween {

class Sequence;

// Moves a float or a Vector2 from its current value to an end value over a duration, through a
// getter/setter pair. The start value is read when the tween begins playing: at the first tween
// step after its creation, or, inside a sequence, when its slot starts. At elapsed fraction f
// the value is start + (end − start) × ease(f), where ease reads its curve at f × (the curve's
// last key time), so the curve's own span is stretched to the duration; the default ease is
// linear. A tween created now plays on its own unless it is put into a sequence before the
// next tween step.
class Tween : public Playable {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;
    using VectorGetter = std::function<math::Vector2()>;
    using VectorSetter = std::function<void(math::Vector2)>;

    static std::shared_ptr<Tween> To(FloatGetter getter, FloatSetter setter, float endValue,
                                     float duration);
    static std::shared_ptr<Tween> To(VectorGetter getter, VectorSetter setter,
                                     math::Vector2 endValue, float duration);
    // Tweens of an element's anchored position; they stop by themselves when the element is
    // destroyed.
    static std::shared_ptr<Tween> AnchoredPositionX(scene::RectTransform& target, float endX,
                                                    float duration);
    static std::shared_ptr<Tween> AnchoredPositionY(scene::RectTransform& target, float endY,
                                                    float duration);
    static std::shared_ptr<Tween> AnchoredPosition(scene::RectTransform& target, math::Vector2 end,
                                                   float duration);

    // An empty curve has nothing to follow: it is reported and the ease stays linear.
    Tween& SetEase(AnimationCurve curve);
    // Raised once when the tween reaches its end (not when it is killed).
    Tween& OnComplete(std::function<void()> callback);
    // The tween stops silently once this object is gone (its setter would touch freed memory).
    Tween& SetLink(scene::ObjectRef<scene::SceneObject> target);

    // Stops where it stands; raises no completion.
    void Kill() override;
    bool IsPlaying() const override;
    bool IsComplete() const { return _state == State::Complete; }
    float Duration() const { return _duration; }
    float Elapsed() const { return _elapsed; }
    bool IsInSequence() const { return _isInSequence; }

protected:
    void Step(float deltaTime) override;
    void Discard() override;
    bool IsScheduled() const override { return !_isInSequence && IsPlaying(); }

private:
    friend class Sequence;
    struct Passkey {};

public:
    Tween(Passkey, VectorGetter getter, VectorSetter setter, math::Vector2 endValue,
          float duration);

private:
    enum class State { Waiting, Playing, Complete, Killed };

    static std::shared_ptr<Tween> Make(VectorGetter getter, VectorSetter setter,
                                       math::Vector2 endValue, float duration);
    // Reads the start value (once).
    void Begin();
    // Applies the value at this elapsed time; completes at or past the duration.
    void GoTo(float elapsed);
    float Ease(float fraction) const;
    bool IsLinkLost() const;

    VectorGetter _getter;
    VectorSetter _setter;
    math::Vector2 _startValue;
    math::Vector2 _endValue;
    float _duration = 0;
    float _elapsed = 0;
    std::optional<AnimationCurve> _ease;
    std::function<void()> _onComplete;
    std::optional<scene::ObjectRef<scene::SceneObject>> _link;
    State _state = State::Waiting;
    bool _isInSequence = false;
};

}  // namespace engine::tween
