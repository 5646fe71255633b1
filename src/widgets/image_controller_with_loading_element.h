#pragma once

#include "engine/math/color.h"
#include "engine/scene/object_ref.h"
#include "widgets/image_controller_with_fixed_auto_size.h"
#include "widgets/static_rounding_loading_element.h"

namespace widgets {

// A fitted picture element with a spinner: either loading (spinner on, no picture, the loading
// tint) or showing (picture, fitted size, spinner off, white tint).
class ImageControllerWithLoadingElement : public ImageControllerWithFixedAutoSize {
public:
    engine::scene::ObjectRef<StaticRoundingLoadingElement> loadingElement;
    engine::math::Color loadingImageColor{0.5f, 0.5f, 0.5f, 1};

    void SetSprite(engine::render::SpritePtr sprite) override;
    // Keeps the last size, so a list does not jump while a picture reloads.
    void SetLoadingState();
    bool IsLoadingState() const { return _isLoadingState; }

private:
    void SetLoadingElementActive(bool isActive);

    bool _isLoadingState = false;
};

}  // namespace widgets
