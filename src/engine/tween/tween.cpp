/*
 * Moves a value to its end by reading it once through a getter and writing an eased blend through
 * a setter on each step. The factories all go through Make, which hands the new tween to the
 * TweenSystem. It then waits until Step, or the Sequence that took it, calls Begin to read the
 * start value and GoTo to write the value for an elapsed time.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_assert.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

using math::Vector2;

Tween::Tween(Passkey, VectorGetter getter, VectorSetter setter, Vector2 endValue, float duration)
    : _getter(std::move(getter)),
      _setter(std::move(setter)),
      _endValue(endValue),
      _duration(std::max(0.0f, duration)) {}

std::shared_ptr<Tween> Tween::Make(VectorGetter getter, VectorSetter setter, Vector2 endValue,
                                   float duration) {
    SCENE_ASSERT(getter && setter, "a tween needs a getter and a setter");
    auto tween = std::make_shared<Tween>(Passkey{}, std::move(getter), std::move(setter), endValue,
                                         duration);
    TweenSystem::Instance().Add(tween);
    return tween;
}

// A float rides in x of the vector machinery; y stays 0.
std::shared_ptr<Tween> Tween::To(FloatGetter getter, FloatSetter setter, float endValue,
                                 float duration) {
    // Checked before wrapping: the lambdas below make non-empty functions even from an empty
    // getter or setter, so the check in Make would pass.
    SCENE_ASSERT(getter && setter, "a tween needs a getter and a setter");
    return Make([get = std::move(getter)] { return Vector2(get(), 0); },
                [set = std::move(setter)](Vector2 value) { set(value.x); }, {endValue, 0},
                duration);
}

std::shared_ptr<Tween> Tween::To(VectorGetter getter, VectorSetter setter, Vector2 endValue,
                                 float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}

std::shared_ptr<Tween> Tween::AnchoredPositionX(scene::RectTransform& target, float endX,
                                                float duration) {
    auto tween = To([&target] { return target.AnchoredPosition().x; },
                    [&target](float x) { target.SetAnchoredPositionX(x); }, endX, duration);
    // The lambdas hold the element by reference, so the link must end the tween before either is
    // called on a destroyed element.
    tween->SetLink(target.Object().Weak());
    return tween;
}

std::shared_ptr<Tween> Tween::AnchoredPositionY(scene::RectTransform& target, float endY,
                                                float duration) {
    auto tween = To([&target] { return target.AnchoredPosition().y; },
                    [&target](float y) { target.SetAnchoredPositionY(y); }, endY, duration);
    tween->SetLink(target.Object().Weak());
    return tween;
}

std::shared_ptr<Tween> Tween::AnchoredPosition(scene::RectTransform& target, Vector2 end,
                                               float duration) {
    auto tween =
        To([&target] { return target.AnchoredPosition(); },
           [&target](Vector2 position) { target.SetAnchoredPosition(position); }, end, duration);
    tween->SetLink(target.Object().Weak());
    return tween;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    // An empty curve evaluates to 0 throughout, which would leave the value at its start even when
    // the tween completes.
    if (curve.IsEmpty()) {
        core::Log::Error("tween: the easing curve has no keys; easing linearly instead");
        _ease.reset();
        return *this;
    }
    _ease = std::move(curve);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetLink(scene::ObjectRef<scene::SceneObject> target) {
    _link = std::move(target);
    return *this;
}

// A completed tween stays Complete here, so IsComplete() still holds after a finishing sequence
// kills its slots.
void Tween::Kill() {
    if (_state == State::Waiting || _state == State::Playing) {
        _state = State::Killed;
        _onComplete = nullptr;
    }
}

bool Tween::IsPlaying() const {
    return (_state == State::Waiting || _state == State::Playing) && !IsLinkLost();
}

void Tween::Step(float deltaTime) {
    if (_state != State::Waiting && _state != State::Playing) {
        return;
    }
    if (IsLinkLost()) {
        Kill();
        return;
    }
    if (_state == State::Waiting) {
        Begin();
    }
    GoTo(_elapsed + deltaTime);
}

void Tween::Discard() {
    _state = State::Killed;
    _onComplete = nullptr;
}

void Tween::Begin() {
    _startValue = _getter();
    _state = State::Playing;
}

// With duration 2, start 10 and end 30, a linear tween at elapsed 0.5 has fraction 0.25 and writes
// 15; elapsed 3 is clamped to 2 and writes 30. A zero duration counts as fully elapsed.
void Tween::GoTo(float elapsed) {
    _elapsed = std::clamp(elapsed, 0.0f, _duration);
    float fraction = _duration > 0 ? _elapsed / _duration : 1.0f;
    float covered = Ease(fraction);
    // The end value exactly, not start + (end − start) × 1 with its rounding.
    Vector2 value = covered == 1.0f ? _endValue : _startValue + (_endValue - _startValue) * covered;
    _setter(value);
    // The setter may have killed the tween, in which case no completion follows.
    if (_state == State::Playing && _elapsed >= _duration) {
        _state = State::Complete;
        // State and callback are settled before the call, so a Kill() from inside it changes
        // nothing and the running function is not cleared under it.
        auto callback = std::move(_onComplete);
        _onComplete = nullptr;
        if (callback) {
            callback();
        }
    }
}

// A curve whose last key is at time 2 is read at 0.5 for fraction 0.25. Its last value need not be
// 1: a curve ending at 0.5 leaves the tween halfway.
float Tween::Ease(float fraction) const {
    if (!_ease) {
        return fraction;
    }
    return _ease->Evaluate(fraction * _ease->LastKeyTime());
}

bool Tween::IsLinkLost() const {
    return _link.has_value() && !_link->IsAlive();
}

}  // namespace engine::tween
