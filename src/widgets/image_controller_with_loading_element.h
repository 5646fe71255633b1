#pragma once

#include <functional>

#include "engine/core/event_handle.h"
#include "engine/math/color.h"
#include "engine/scene/object_ref.h"
#include "widgets/image_controller_with_fixed_auto_size.h"
#include "widgets/static_rounding_loading_element.h"

namespace engine::ui {
class Button;
}

namespace widgets {

// A fitted picture element with a spinner: either loading (spinner on, no picture, the loading
// tint), showing (picture, fitted size, spinner off, white tint), or failed (the retry button
// instead of the spinner, no picture; a tap on it runs the given retry once).
class ImageControllerWithLoadingElement : public ImageControllerWithFixedAutoSize {
public:
    engine::scene::ObjectRef<StaticRoundingLoadingElement> loadingElement;
    engine::math::Color loadingImageColor{0.5f, 0.5f, 0.5f, 1};
    // Shown in the failed state; made by AddRetryButton.
    engine::scene::ObjectRef<engine::ui::Button> retryButton;

    void SetSprite(engine::render::SpritePtr sprite) override;
    // Keeps the last size, so a list does not jump while a picture reloads.
    void SetLoadingState();
    bool IsLoadingState() const { return _isLoadingState; }
    // The load failed: the retry button takes the spinner's place until the next state; a tap
    // goes back to the loading state and runs onRetry. Without a retry button, the loading
    // state.
    void SetRetryState(std::function<void()> onRetry);
    bool IsRetryState() const { return _isRetryState; }

    // A round button with the retry icon, centred over `parent`, hidden, as retryButton.
    void AddRetryButton(engine::scene::SceneObject& parent, float size);

private:
    void SetLoadingElementActive(bool isActive);
    void SetRetryButtonActive(bool isActive);

    bool _isLoadingState = false;
    bool _isRetryState = false;
    engine::core::EventHandle _retryListener;
};

}  // namespace widgets
