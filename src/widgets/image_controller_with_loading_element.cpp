/*
 * Switches a picture element between showing, loading and failed, keeping the picture, its tint,
 * the spinner and the retry button in step. The failed state is built on the loading one:
 * SetRetryState enters loading first, then swaps the spinner for the button. A tap on the button
 * returns to loading and runs the stored callback, and SetSprite ends either state. A missing
 * spinner, button or Image is skipped over.
 */
#include "widgets/image_controller_with_loading_element.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace widgets {

void ImageControllerWithLoadingElement::SetSprite(engine::render::SpritePtr sprite) {
    ImageControllerWithFixedAutoSize::SetSprite(std::move(sprite));
    SetLoadingElementActive(false);
    SetRetryButtonActive(false);
    if (engine::ui::Image* image = ImageGraphic()) {
        image->SetColor(engine::math::Color::White());
    }
    _isLoadingState = false;
}

void ImageControllerWithLoadingElement::SetLoadingState() {
    SetRetryButtonActive(false);
    SetLoadingElementActive(true);
    if (engine::ui::Image* image = ImageGraphic()) {
        // Clears the Image directly, because this class's SetSprite would switch the spinner off
        // again and end the loading state.
        image->SetSprite(nullptr);
        image->SetColor(loadingImageColor);
    }
    _isLoadingState = true;
}

void ImageControllerWithLoadingElement::SetRetryState(std::function<void()> onRetry) {
    // Drops the previous retry listener, and leaves the spinner showing if there is no button. The
    // loading flag stays true in the failed state, so IsRetryState is what tells the two apart.
    SetLoadingState();
    engine::ui::Button* button = retryButton.Get();
    if (button == nullptr) {
        return;
    }
    SetLoadingElementActive(false);
    button->RemoveListener(_retryListener);
    _retryListener = button->AddListener([this, onRetry = std::move(onRetry)] {
        // A copy: the retry may set the failed state again, which replaces this listener.
        std::function<void()> retry = onRetry;
        // Must come before the retry: a callback that sets a picture or fails at once would
        // otherwise be overwritten by the loading state.
        SetLoadingState();
        if (retry) {
            retry();
        }
    });
    button->Object().SetActive(true);
    _isRetryState = true;
}

void ImageControllerWithLoadingElement::SetRetryButtonActive(bool isActive) {
    // Cleared before the button is looked up, so the flag falls even when the button is gone.
    _isRetryState = false;
    engine::ui::Button* button = retryButton.Get();
    if (button == nullptr) {
        return;
    }
    if (!isActive) {
        button->RemoveListener(_retryListener);
        _retryListener = {};
    }
    button->Object().SetActive(isActive);
}

void ImageControllerWithLoadingElement::AddRetryButton(engine::scene::SceneObject& parent,
                                                       float size) {
    namespace ui = engine::ui;
    using engine::scene::SceneObject;
    SceneObject& object = SceneObject::Create("RetryButton", &parent);
    object.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object.Transform().SetSizeDelta({size, size});
    ui::Image& disc = object.AddComponent<ui::Image>();
    disc.SetSprite(UiSprites::Get("circle"));
    disc.SetColor(PageStyle::PanelLight);
    ui::Button& button = object.AddComponent<ui::Button>();
    button.SetTargetGraphic(&disc);
    button.SetColors(PageStyle::PanelTints);
    SceneObject& icon = SceneObject::Create("RetryIcon", &object);
    icon.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon.Transform().SetSizeDelta({size * 0.6f, size * 0.6f});
    ui::Image& picture = icon.AddComponent<ui::Image>();
    picture.SetSprite(UiSprites::Get("icon_retry"));
    picture.SetColor(PageStyle::AccentText);
    // Lets taps on the icon land on the disc, the button's target graphic.
    picture.SetIsRaycastTarget(false);
    object.SetActive(false);
    retryButton = &button;
}

void ImageControllerWithLoadingElement::SetLoadingElementActive(bool isActive) {
    if (loadingElement) {
        loadingElement->Object().SetActive(isActive);
    }
}

}  // namespace widgets
