#pragma once

#include <utility>

#include "app/anchored_position_animation_parameters.h"
#include "app/base_page_animator.h"

namespace app {

// Slides a full-screen page's rectangle between anchored positions. An animation begins where
// the rectangle stands; its duration is the parameters' duration times the distance left over
// the whole distance, so an interrupted slide is finished at the same speed.
class SimplePageAnimator : public BasePageAnimator {
public:
    explicit SimplePageAnimator(AnchoredPositionAnimationParameters parameters = {})
        : animations(std::move(parameters)) {}

    // Scene-set.
    AnchoredPositionAnimationParameters animations;

    // Also puts the rectangle at the show's start position (once per container).
    void Initialize() override;
    void Show() override;
    void Hide() override;

    // The scaled duration of a move from `from` with these parameters.
    static float DurationFrom(engine::math::Vector2 from, const PositionAnimationParameters& p);

private:
    void StartMove(const PositionAnimationParameters& parameters);
};

}  // namespace app
