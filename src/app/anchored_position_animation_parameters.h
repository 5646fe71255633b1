#pragma once

#include "app/position_animation_parameters.h"

namespace app {

// The show and hide slides of a full-screen page (a settings asset: PageAnimationSettings).
struct AnchoredPositionAnimationParameters {
    PositionAnimationParameters showAnimationParameters;
    PositionAnimationParameters hideAnimationParameters;
};

}  // namespace app
