#pragma once

#include "widgets/image_controller_with_auto_size.h"

namespace widgets {

// Gives the element the picture's proportions against a box of neededWidth × neededHeight:
// with isMaxValues false the picture fits inside the box, with true it covers the box; either
// way one side equals the box's.
class ImageControllerWithFixedAutoSize : public ImageControllerWithAutoSize {
public:
    bool isMaxValues = false;
    float neededWidth = 640;
    float neededHeight = 360;

    // The element size for a picture of this size (no change for an empty picture).
    engine::math::Vector2 FittedSize(float pictureWidth, float pictureHeight) const;

protected:
    void SetAutoSize() override;
};

}  // namespace widgets
