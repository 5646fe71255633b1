/*
 * Turns a finished TextLayout into one picture: each run is rasterised with a face from the font
 * cache, converted to RGBA32 and blended by Composite onto a transparent page, which then becomes
 * a Texture. TextureRectFor fixes the page's size and origin, so code that places the texture
 * needs the same rectangle to line it up with box space. The only state kept between calls is an
 * atomic counter of finished pages.
 */
#include "engine/render/text_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/font_cache.h"

namespace engine::render {

namespace {

std::atomic<int64_t> renderCount{0};

// Straight-alpha "over": glyph runs meet and kerning lets them overlap by a pixel, and a plain
// blit onto the transparent page would darken anti-aliased edges.
void Composite(SDL_Surface* page, SDL_Surface* glyphs, int left, int top) {
    for (int row = 0; row < glyphs->h; ++row) {
        const int targetRow = top + row;
        // Run positions are rounded to whole pixels, so a glyph surface may reach past the page;
        // those pixels are dropped instead of being written out of bounds.
        if (targetRow < 0 || targetRow >= page->h) {
            continue;
        }
        const auto* source = static_cast<const uint8_t*>(glyphs->pixels) + row * glyphs->pitch;
        auto* target = static_cast<uint8_t*>(page->pixels) + targetRow * page->pitch;
        for (int column = 0; column < glyphs->w; ++column) {
            const int targetColumn = left + column;
            if (targetColumn < 0 || targetColumn >= page->w) {
                continue;
            }
            const uint8_t* from = source + column * 4;
            uint8_t* to = target + targetColumn * 4;
            const int sourceAlpha = from[3];
            if (sourceAlpha == 0) {
                continue;
            }
            const int targetAlpha = to[3];
            if (targetAlpha == 0 || sourceAlpha == 255) {
                std::copy(from, from + 4, to);
                continue;
            }
            // With both alphas at 128, kept is 128 * 127 / 255 = 63 and alpha is 191, so a channel
            // of 255 over 0 becomes 255 * 128 / 191 = 170. The sum cannot pass 255, and the
            // divisor is at least 1 because a zero source alpha was skipped above.
            const int kept = targetAlpha * (255 - sourceAlpha) / 255;
            const int alpha = sourceAlpha + kept;
            for (int channel = 0; channel < 3; ++channel) {
                to[channel] = static_cast<uint8_t>(
                    (from[channel] * sourceAlpha + to[channel] * kept) / alpha);
            }
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
}

}  // namespace

math::Rect TextRenderer::TextureRectFor(const TextLayout& layout) {
    const math::Rect bounds = layout.Bounds();
    if (bounds.width <= 0 || bounds.height <= 0) {
        return {};
    }
    // Whole pixels, so the texture is drawn 1:1 and stays sharp.
    const float left = std::floor(bounds.x);
    const float bottom = std::floor(bounds.y);
    // The size comes from the rounded edges, not from the rounded width: x = 0.6 with width 10
    // spans 0 to 11 and needs 11 columns, where rounding the width alone would give 10 and cut the
    // last one.
    return math::Rect(left, bottom, std::ceil(bounds.XMax()) - left,
                      std::ceil(bounds.YMax()) - bottom);
}

TexturePtr TextRenderer::Render(const TextLayout& layout, const TextSettings& settings) {
    const math::Rect area = TextureRectFor(layout);
    if (area.width <= 0 || area.height <= 0) {
        return nullptr;
    }
    const int size = std::max(1, static_cast<int>(std::lround(settings.fontSize)));
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(area.width), static_cast<int>(area.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (page == nullptr) {
        return nullptr;
    }
    SDL_FillRect(page, nullptr, 0);
    for (const TextLine& line : layout.Lines()) {
        for (const GlyphRun& run : line.runs) {
            const auto font = FontCache::Get(settings.fontPath, size, run.isBold);
            if (font == nullptr || run.text.empty()) {
                continue;
            }
            SDL_Surface* rendered = font->Render(run.text, run.color);
            if (rendered == nullptr) {
                continue;
            }
            // Composite reads four bytes per pixel with alpha last, which RGBA32 guarantees on
            // either byte order.
            SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(rendered);
            if (glyphs == nullptr) {
                continue;
            }
            // Box space is y up; the page's rows run down from its top edge.
            const int left = static_cast<int>(std::lround(run.rect.x - area.x));
            // With the page's top edge at 40 and the run's at 30, the run starts at row 10.
            const int top = static_cast<int>(std::lround(area.YMax() - run.rect.YMax()));
            Composite(page, glyphs, left, top);
            SDL_FreeSurface(glyphs);
        }
    }
    ++renderCount;
    // FromSurface takes over the page, so it is not freed here.
    return Texture::FromSurface(page);
}

int64_t TextRenderer::RenderCount() {
    return renderCount.load();
}

}  // namespace engine::render
