/*
 * Builds sprites whose data is corrected once, at creation. Create clips the region to the
 * texture, raises negative borders to 0 and replaces a non-positive scale with 100; FromTexture
 * goes through it with the full area. Callers must expect null, since a region wholly outside the
 * texture clips to nothing.
 */
#include "engine/render/sprite.h"

#include <algorithm>

namespace engine::render {

SpritePtr Sprite::Create(TexturePtr texture, const math::Rect& region, math::Vector2 pivot,
                         SpriteBorder border, float pixelsPerUnit) {
    if (texture == nullptr) {
        return nullptr;
    }
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    const float left = std::clamp(region.x, 0.0f, width);
    const float bottom = std::clamp(region.y, 0.0f, height);
    const float right = std::clamp(region.XMax(), left, width);
    const float top = std::clamp(region.YMax(), bottom, height);
    if (right <= left || top <= bottom) {
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach, so the object is made
    // with new here.
    SpritePtr sprite(new Sprite());
    sprite->_texture = std::move(texture);
    sprite->_region = math::Rect(left, bottom, right - left, top - bottom);
    sprite->_pivot = pivot;
    sprite->_border = {std::max(0.0f, border.left), std::max(0.0f, border.bottom),
                       std::max(0.0f, border.right), std::max(0.0f, border.top)};
    sprite->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

SpritePtr Sprite::FromTexture(TexturePtr texture, SpriteBorder border) {
    if (texture == nullptr) {
        return nullptr;
    }
    // The size has to be read before the call below moves the pointer away.
    const math::Rect whole(0, 0, static_cast<float>(texture->Width()),
                           static_cast<float>(texture->Height()));
    return Create(std::move(texture), whole, {0.5f, 0.5f}, border);
}

float Sprite::Aspect() const {
    return _region.height > 0 ? _region.width / _region.height : 1;
}

}  // namespace engine::render
