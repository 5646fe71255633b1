#pragma once

#include "widgets/image_controller.h"

namespace widgets {

// A picture element that fits its own size to each picture it is given.
class ImageControllerWithAutoSize : public ImageController {
public:
    void SetSprite(engine::render::SpritePtr sprite) override;

protected:
    virtual void SetAutoSize() = 0;
};

}  // namespace widgets
