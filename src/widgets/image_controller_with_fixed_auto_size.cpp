/*
 * Resizes the element to its sprite's proportions each time the base class calls SetAutoSize after
 * a sprite change.
 */
#include "widgets/image_controller_with_fixed_auto_size.h"

#include "engine/scene/rect_transform.h"

namespace widgets {

using engine::math::Vector2;
using engine::scene::RectTransform;

Vector2 ImageControllerWithFixedAutoSize::FittedSize(float pictureWidth,
                                                     float pictureHeight) const {
    float ratio = pictureHeight / pictureWidth;
    // The width at which the picture is exactly as tall as the box.
    float widthAtBoxHeight = neededHeight / ratio;
    // With a 640 × 360 box and a 1000 × 1000 picture, widthAtBoxHeight is 360: fitting inside
    // gives 360 × 360, covering gives 640 × 640.
    bool isWidthBound =
        isMaxValues ? neededWidth > widthAtBoxHeight : neededWidth < widthAtBoxHeight;
    if (isWidthBound) {
        return {neededWidth, ratio * neededWidth};
    }
    return {widthAtBoxHeight, neededHeight};
}

void ImageControllerWithFixedAutoSize::SetAutoSize() {
    engine::ui::Image* image = ImageGraphic();
    if (image == nullptr || !image->Sprite()) {
        return;
    }
    float width = image->Sprite()->Width();
    float height = image->Sprite()->Height();
    // FittedSize divides by the width and then by the ratio, so a zero side would cause a division
    // by zero; the element keeps its size instead.
    if (width <= 0 || height <= 0) {
        return;
    }
    Vector2 size = FittedSize(width, height);
    Transform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    Transform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

}  // namespace widgets
