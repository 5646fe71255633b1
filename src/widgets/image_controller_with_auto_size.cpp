/*
 * Hands each new sprite to the base class first, so that SetAutoSize can measure it as already
 * set.
 */
#include "widgets/image_controller_with_auto_size.h"

#include <utility>

namespace widgets {

void ImageControllerWithAutoSize::SetSprite(engine::render::SpritePtr sprite) {
    ImageController::SetSprite(std::move(sprite));
    SetAutoSize();
}

}  // namespace widgets
