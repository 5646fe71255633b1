#pragma once

#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine::render {

// Draws a laid-out text into one RGBA texture covering the layout's bounds, rounded out to
// whole pixels (TextureRectFor). Runs keep their own colours; the renderer's tint
// then adds the canvas alpha.
class TextRenderer {
public:
    // Null for a layout without visible text.
    static TexturePtr Render(const TextLayout& layout, const TextSettings& settings);
    // The whole-pixel rectangle in box space that the texture covers (the layout's bounds
    // rounded outwards).
    static math::Rect TextureRectFor(const TextLayout& layout);
    // How many textures Render has produced in this process (tests count redraws with it).
    static int64_t RenderCount();
};

}  // namespace engine::render
