#pragma once

#include "app/alpha_animation_parameters.h"

namespace app {

// The show and hide fades of a popup (a settings asset: PageAnimationSettings). The type keeps
// the spelling that the settings files and the other parts of the app use.
struct CanvasGroupAnimationParametes {
    AlphaAnimationParameters showAnimationParameters;
    AlphaAnimationParameters hideAnimationParameters;
};

}  // namespace app
