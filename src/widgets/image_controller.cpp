/*
 * Shows a sprite, or a texture wrapped in one, in the object's Image, and does nothing when there
 * is none.
 */
#include "widgets/image_controller.h"

#include <utility>

#include "engine/math/rect.h"

namespace widgets {

void ImageController::SetSprite(engine::render::SpritePtr sprite) {
    if (engine::ui::Image* image = ImageGraphic()) {
        image->SetSprite(std::move(sprite));
    }
}

void ImageController::SetTexture(engine::render::TexturePtr texture) {
    engine::render::SpritePtr sprite;
    if (texture) {
        // The size is read before the call, because the texture may already be moved from while
        // the other arguments are evaluated.
        engine::math::Rect region(0, 0, static_cast<float>(texture->Width()),
                                  static_cast<float>(texture->Height()));
        sprite = engine::render::Sprite::Create(std::move(texture), region, {0.5f, 0.5f}, {}, 100);
    }
    SetSprite(std::move(sprite));
}

engine::ui::Image* ImageController::ImageGraphic() {
    if (!_image) {
        _image = Object().GetComponent<engine::ui::Image>();
    }
    return _image.Get();
}

}  // namespace widgets
