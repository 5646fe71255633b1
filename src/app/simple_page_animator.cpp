/*
 * Moves the rectangle with two tweens, one per axis, added to the animation that NowAnimation()
 * gives. Show and Hide call the base class first, then StartMove measures the way from the current
 * position.
 */
#include "app/simple_page_animator.h"

#include "engine/scene/rect_transform.h"
#include "engine/tween/tween.h"

namespace app {

using engine::math::Vector2;
using engine::tween::Tween;

void SimplePageAnimator::Initialize() {
    BasePageAnimator::Initialize();
    Transform().SetAnchoredPosition(animations.showAnimationParameters.AnimationStartPosition());
}

void SimplePageAnimator::Show() {
    BasePageAnimator::Show();
    StartMove(animations.showAnimationParameters);
}

void SimplePageAnimator::Hide() {
    BasePageAnimator::Hide();
    StartMove(animations.hideAnimationParameters);
}

// With 1000 units in 0.4 s and 250 units left, the move takes 250 / 1000 * 0.4 = 0.1 s.
float SimplePageAnimator::DurationFrom(Vector2 from, const PositionAnimationParameters& p) {
    float full = Vector2::Distance(p.AnimationStartPosition(), p.AnimationEndPosition());
    float left = Vector2::Distance(from, p.AnimationEndPosition());
    // Equal start and end are refused when the settings are read; here they only mean "no way".
    return full > 0 ? left / full * p.Duration() : 0.0f;
}

void SimplePageAnimator::StartMove(const PositionAnimationParameters& parameters) {
    engine::scene::RectTransform& transform = Transform();
    float duration = DurationFrom(transform.AnchoredPosition(), parameters);
    Vector2 end = parameters.AnimationEndPosition();
    auto x = Tween::AnchoredPositionX(transform, end.x, duration);
    auto y = Tween::AnchoredPositionY(transform, end.y, duration);
    // An empty curve leaves the tween's own easing in place.
    if (!parameters.AnimationXPositionCurve().IsEmpty()) {
        x->SetEase(parameters.AnimationXPositionCurve());
    }
    if (!parameters.AnimationYPositionCurve().IsEmpty()) {
        y->SetEase(parameters.AnimationYPositionCurve());
    }
    NowAnimation().Append(x);
    // Inserted at time 0 to run alongside x; appending it would start y after x had ended.
    NowAnimation().Insert(0, y);
}

}  // namespace app
