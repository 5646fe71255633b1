/*
 * Switches the element between its loading and showing looks, keeping spinner, tint and
 * _isLoadingState in step.
 */
#include "widgets/image_controller_with_loading_element.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace widgets {

void ImageControllerWithLoadingElement::SetSprite(engine::render::SpritePtr sprite) {
    ImageControllerWithFixedAutoSize::SetSprite(std::move(sprite));
    SetLoadingElementActive(false);
    if (engine::ui::Image* image = ImageGraphic()) {
        // The tint multiplies the picture's colours, so the loading tint has to go once a picture
        // shows.
        image->SetColor(engine::math::Color::White());
    }
    _isLoadingState = false;
}

void ImageControllerWithLoadingElement::SetLoadingState() {
    SetLoadingElementActive(true);
    if (engine::ui::Image* image = ImageGraphic()) {
        // Cleared on the image itself, not through this class's SetSprite, which would switch the
        // spinner off again and end the loading state.
        image->SetSprite(nullptr);
        image->SetColor(loadingImageColor);
    }
    _isLoadingState = true;
}

void ImageControllerWithLoadingElement::SetLoadingElementActive(bool isActive) {
    if (loadingElement) {
        loadingElement->Object().SetActive(isActive);
    }
}

}  // namespace widgets
