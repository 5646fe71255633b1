/*
 * Draws a sprite, or a plain quad without one, and reports the size the picture asks of layout.
 * Draw takes the blended colour from Graphic, passes the rectangle of DrawnRect to the screen and
 * picks the renderer call by image type. One factor turns sprite pixels into interface units
 * throughout, so native size, preferred size and border width agree.
 */
#include "engine/ui/image.h"

#include "engine/math/mathf.h"
#include "engine/render/renderer.h"

namespace engine::ui {

namespace {

// Interface units per sprite pixel: a sprite at the usual 100 pixels per unit is as many
// units as it has pixels.
float UnitsPerSpritePixel(const render::Sprite& sprite) {
    // At 200 pixels per unit a sprite pixel is 0.5 units, so a sprite 64 pixels wide measures 32;
    // a density of zero or less gives 1 instead of a division by it.
    return sprite.PixelsPerUnit() > 0 ? 100 / sprite.PixelsPerUnit() : 1;
}

}  // namespace

void Image::SetSprite(render::SpritePtr sprite) {
    if (_sprite == sprite) {
        return;
    }
    _sprite = std::move(sprite);
    // The preferred size comes from the sprite, so a new one needs a layout pass as well as a
    // redraw.
    SetLayoutDirty();
    RequestRedraw();
}

void Image::SetFillAmount(float amount) {
    const float clamped = math::Mathf::Clamp01(amount);
    if (clamped != _fillAmount) {
        _fillAmount = clamped;
        RequestRedraw();
    }
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
    // Border sizes are divided by this, so it stays at 0.01 or more; NaN fails the comparison and
    // also becomes 0.01.
    _pixelsPerUnitMultiplier = multiplier > 0.01f ? multiplier : 0.01f;
    RequestRedraw();
}

math::Vector2 Image::NativeSize() const {
    if (_sprite == nullptr) {
        return {};
    }
    return math::Vector2(_sprite->Width(), _sprite->Height()) * UnitsPerSpritePixel(*_sprite);
}

void Image::SetNativeSize() {
    if (_sprite == nullptr) {
        return;
    }
    const math::Vector2 size = NativeSize();
    Transform().SetSizeWithCurrentAnchors(scene::RectTransform::Axis::Horizontal, size.x);
    Transform().SetSizeWithCurrentAnchors(scene::RectTransform::Axis::Vertical, size.y);
}

// The kept-aspect rectangle shrinks along one axis and stays put at the pivot, so a picture
// pinned to a corner stays in that corner.
math::Rect Image::DrawnRect() const {
    math::Rect rect = Transform().Rect();
    // Sliced images fill the rectangle whatever the flag says, and the size checks keep zero out
    // of the divisions below.
    if (!_isPreserveAspect || _type == ImageType::Sliced || _sprite == nullptr ||
        _sprite->Height() <= 0 || rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    const float spriteRatio = _sprite->Aspect();
    const float rectRatio = rect.width / rect.height;
    const math::Vector2 pivot = Transform().Pivot();
    if (spriteRatio > rectRatio) {
        const float height = rect.width / spriteRatio;
        // A 2:1 sprite in a 100 by 100 rectangle gets height 50: pivot 0.5 shifts it by 25, pivot
        // 0 by nothing.
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteRatio;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

void Image::Draw(render::Renderer& renderer, float inheritedAlpha) {
    const math::Color color = DrawColor(inheritedAlpha);
    if (color.a <= 0) {
        return;
    }
    const render::Quad quad = ScreenQuadOf(DrawnRect());
    const render::Sprite* sprite = _sprite.get();
    switch (_type) {
        case ImageType::Sliced:
            if (sprite != nullptr && !sprite->Border().IsZero()) {
                // The quad is already in screen pixels, so borders need the canvas scale too:
                // canvas scale 2, 100 pixels per unit and multiplier 2 give 1 screen pixel per
                // border pixel.
                const float borderScale =
                    CanvasScale() * UnitsPerSpritePixel(*sprite) / _pixelsPerUnitMultiplier;
                renderer.DrawNineSlice(*sprite, quad, color, borderScale);
                return;
            }
            renderer.DrawQuad(sprite, quad, color);
            return;
        case ImageType::Filled:
            renderer.DrawFilled(sprite, quad, color, _fillMethod, _fillAmount, _fillOrigin,
                                _isFillClockwise ? render::FillDirection::Clockwise
                                                 : render::FillDirection::CounterClockwise);
            return;
        case ImageType::Simple:
            renderer.DrawQuad(sprite, quad, color);
            return;
    }
}

// A sliced picture can shrink to its borders, so that is all it asks for.
float Image::PreferredWidth() const {
    if (_sprite == nullptr) {
        return 0;
    }
    if (_type == ImageType::Sliced) {
        const render::SpriteBorder& border = _sprite->Border();
        // Layout works in interface units, so the canvas scale is left out: borders of 10 and 14
        // at multiplier 2 ask for 12.
        return (border.left + border.right) * UnitsPerSpritePixel(*_sprite) /
               _pixelsPerUnitMultiplier;
    }
    return NativeSize().x;
}

float Image::PreferredHeight() const {
    if (_sprite == nullptr) {
        return 0;
    }
    if (_type == ImageType::Sliced) {
        const render::SpriteBorder& border = _sprite->Border();
        return (border.bottom + border.top) * UnitsPerSpritePixel(*_sprite) /
               _pixelsPerUnitMultiplier;
    }
    return NativeSize().y;
}

}  // namespace engine::ui
