#pragma once

#include <memory>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

namespace engine::render {

// Nine-slice borders in texture pixels, in the order left, bottom, right, top.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// A region of a texture with a pivot and optional nine-slice borders.
// The region is in texture pixels with y up: (0, 0) is the texture's bottom-left corner, so a
// whole-texture sprite is (0, 0, width, height) whichever way you think of rows.
class Sprite {
public:
    // The region is clamped to the texture; pivot is a fraction of the region (0.5, 0.5 = centre).
    // Null when the texture is null or the clamped region is empty.
    static SpritePtr Create(TexturePtr texture, const math::Rect& region, math::Vector2 pivot,
                            SpriteBorder border = {}, float pixelsPerUnit = 100);
    // The whole texture, pivot at the centre.
    static SpritePtr FromTexture(TexturePtr texture, SpriteBorder border = {});

    const TexturePtr& Texture() const { return _texture; }
    const math::Rect& Region() const { return _region; }
    math::Vector2 Pivot() const { return _pivot; }
    const SpriteBorder& Border() const { return _border; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    float Width() const { return _region.width; }
    float Height() const { return _region.height; }
    // Width ÷ height of the region.
    float Aspect() const;

private:
    Sprite() = default;

    TexturePtr _texture;
    math::Rect _region;
    math::Vector2 _pivot;
    SpriteBorder _border;
    float _pixelsPerUnit = 100;
};

}  // namespace engine::render
