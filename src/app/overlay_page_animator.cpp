/*
 * Adds an opacity tween to the animation kept by the base animator. Show and Hide each run the
 * base step first, then StartFade appends a fade from the group's present opacity to the end
 * opacity of the chosen parameters. Interrupting one fade with the other therefore causes no jump.
 */
#include "app/overlay_page_animator.h"

#include <cmath>

#include "engine/scene/object_ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace app {

using engine::tween::Tween;

void OverlayPageAnimator::Initialize() {
    BasePageAnimator::Initialize();
    _canvasGroup = Object().GetComponent<engine::ui::CanvasGroup>();
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetAlpha(animations.showAnimationParameters.AnimationStartAlpha());
    }
}

void OverlayPageAnimator::Show() {
    BasePageAnimator::Show();
    StartFade(animations.showAnimationParameters);
}

void OverlayPageAnimator::Hide() {
    BasePageAnimator::Hide();
    StartFade(animations.hideAnimationParameters);
}

// With start 0, end 1 and duration 0.2, a fade resumed at 0.25 has 0.75 left and takes 0.15. Equal
// start and end give 0 instead of a division by zero. A fromAlpha outside the start and end range
// can give more than the full duration.
float OverlayPageAnimator::DurationFrom(float fromAlpha, const AlphaAnimationParameters& p) {
    float full = std::fabs(p.AnimationEndAlpha() - p.AnimationStartAlpha());
    float left = std::fabs(p.AnimationEndAlpha() - fromAlpha);
    return full > 0 ? left / full * p.Duration() : 0.0f;
}

void OverlayPageAnimator::StartFade(const AlphaAnimationParameters& parameters) {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    if (group == nullptr) {
        return;  // nothing to fade: the empty animation ends at the next tween step
    }
    float duration = DurationFrom(group->Alpha(), parameters);
    // The lambdas hold their own copy of the reference and test it on each call, so they never use
    // the animator or a group that is gone.
    engine::scene::ObjectRef<engine::ui::CanvasGroup> target = _canvasGroup;
    auto fade = Tween::To([target] { return target ? target->Alpha() : 0.0f; },
                          [target](float alpha) {
                              if (target) {
                                  target->SetAlpha(alpha);
                              }
                          },
                          parameters.AnimationEndAlpha(), duration);
    fade->SetLink(Object().Weak());
    // An empty curve leaves the tween its default ease.
    if (!parameters.AnimationAlphaCurve().IsEmpty()) {
        fade->SetEase(parameters.AnimationAlphaCurve());
    }
    NowAnimation().Append(fade);
}

}  // namespace app
