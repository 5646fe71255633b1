/*
 * Caches a laid-out text and its texture between frames. Update() decides how much to redo, and
 * Draw() places the stored texture as a fraction of the box, so it follows a scaled or rotated
 * box.
 */
#include "engine/render/rendered_text.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"

namespace engine::render {

bool RenderedText::Update(std::string_view text, const TextSettings& settings, math::Vector2 box) {
    // _hasContent makes the first call draw even when its arguments equal the default members.
    const bool isSamePixels =
        _hasContent && _text == text && _settings == settings && _box.x == box.x;
    if (isSamePixels && _box.y == box.y) {
        return false;
    }
    _layout = TextLayout::Build(text, settings, box);
    _textureRect = TextRenderer::TextureRectFor(_layout);
    _box = box;
    if (isSamePixels) {
        // Only the height changed: the lines move together, the picture of them does not.
        return false;
    }
    _text = text;
    _settings = settings;
    _hasContent = true;
    _texture = TextRenderer::Render(_layout, settings);
    ++_renderCount;
    return true;
}

void RenderedText::Draw(Renderer& renderer, const Quad& box, math::Color tint) const {
    if (_texture == nullptr) {
        return;
    }
    // A box side of 0 or less is replaced by the texture's far edge. With box width 200, a texture
    // at x = 20 and 100 wide covers fractions 0.1 to 0.6.
    const float width = _box.x > 0 ? _box.x : _textureRect.XMax();
    const float height = _box.y > 0 ? _box.y : _textureRect.YMax();
    if (width <= 0 || height <= 0) {
        return;
    }
    Quad target = box.Sub(math::Rect(_textureRect.x / width, _textureRect.y / height,
                                     _textureRect.width / width, _textureRect.height / height));
    if (target.IsAxisAligned() && std::fabs(target.Width() - _textureRect.width) < 0.01f &&
        std::fabs(target.Height() - _textureRect.height) < 0.01f) {
        // Drawn 1:1: land on whole pixels so the glyphs are not resampled.
        const math::Vector2 corner{std::round(target.bottomLeft.x),
                                   std::round(target.bottomLeft.y)};
        // The size comes from _textureRect, which drops the rounding error of the fractions.
        target = Quad::FromRect(math::Rect(corner, _textureRect.Size()));
    }
    renderer.DrawTexture(*_texture, target, tint);
}

}  // namespace engine::render
