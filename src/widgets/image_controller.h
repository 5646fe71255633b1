#pragma once

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/image.h"

namespace widgets {

// A picture element: shows pictures in the Image on its own object.
class ImageController : public engine::scene::Component {
public:
    virtual void SetSprite(engine::render::SpritePtr sprite);
    // The whole texture as a picture (pivot at the centre, 100 pixels per unit), through the
    // most derived SetSprite. A null texture shows no picture.
    virtual void SetTexture(engine::render::TexturePtr texture);

protected:
    // The Image on this object, looked up on first use and kept; null when there is none.
    engine::ui::Image* ImageGraphic();

private:
    engine::scene::ObjectRef<engine::ui::Image> _image;
};

}  // namespace widgets
