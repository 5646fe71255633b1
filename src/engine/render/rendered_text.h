#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/quad.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_settings.h"
#include "engine/render/texture.h"

namespace engine::render {

class Renderer;

// A label's text as it was last drawn: the layout and one texture, kept until something that
// changes the pixels changes. Update() compares text, settings and box width; a new box height
// only moves the lines (vertical alignment), so it lays out again without drawing again.
class RenderedText {
public:
    // Returns true when the texture was drawn again.
    bool Update(std::string_view text, const TextSettings& settings, math::Vector2 box);

    const TextLayout& Layout() const { return _layout; }
    // Null for empty text.
    const TexturePtr& Texture() const { return _texture; }
    // Where the texture goes, in box space.
    math::Rect TextureRect() const { return _textureRect; }
    // How many times this label drew its texture.
    int RenderCount() const { return _renderCount; }

    // Draws the texture into the box's quad on screen (tint multiplies, usually white × alpha).
    void Draw(Renderer& renderer, const Quad& box, math::Color tint) const;

private:
    std::string _text;
    TextSettings _settings;
    math::Vector2 _box;
    bool _hasContent = false;
    TextLayout _layout;
    TexturePtr _texture;
    math::Rect _textureRect;
    int _renderCount = 0;
};

}  // namespace engine::render
