#pragma once

#include <utility>

#include "app/base_page_animator.h"
#include "app/canvas_group_animation_parametes.h"
#include "engine/scene/object_ref.h"

namespace engine::ui {
class CanvasGroup;
}

namespace app {

// Fades a popup's canvas group (on the animator's object) between two opacities, from where it
// stands, for the duration scaled by the opacity left to go.
class OverlayPageAnimator : public BasePageAnimator {
public:
    explicit OverlayPageAnimator(CanvasGroupAnimationParametes parameters = {})
        : animations(std::move(parameters)) {}

    // Scene-set.
    CanvasGroupAnimationParametes animations;

    // Also sets the group's opacity to the show's start opacity (once per container).
    void Initialize() override;
    void Show() override;
    void Hide() override;

    static float DurationFrom(float fromAlpha, const AlphaAnimationParameters& p);

private:
    void StartFade(const AlphaAnimationParameters& parameters);

    engine::scene::ObjectRef<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace app
