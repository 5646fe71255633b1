/*
 * Paints into one array of 32-bit pixels, stored row by row from the top. The shape methods work
 * out which pixels they cover and hand each one to Blend, or to Add for glows; these two do the
 * final clipping and store the result through Pack. Only the gradient writes whole rows directly.
 * Colours are floats while being mixed but are rounded to 8 bits after every operation, so later
 * shapes build on the rounded values. Save lends the same array to SDL for encoding.
 */
#include "canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools::make_sample_bucket {

namespace {

// Clamping here lets callers pass sums above 1, which become full brightness instead of spilling
// into the next channel. The top byte is set to 255, so whatever is painted is opaque.
std::uint32_t Pack(const Rgb& c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The length test must come first: with a text shorter than the suffix, the unsigned
    // subtraction would wrap round.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Pixels start at zero, alpha included, so a spot that nothing paints stays transparent.
Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("canvas size must be positive");
    }
}

// There is no range check here, so x and y must lie inside the picture. Blend and Add call it
// after their own tests. The alpha byte is dropped.
Rgb Canvas::Get(int x, int y) const {
    const std::uint32_t p = _pixels[static_cast<std::size_t>(y) * _width + x];
    return Rgb::Hex(p & 0xFFFFFFu);
}

void Canvas::Blend(int x, int y, const Rgb& colour, float alpha) {
    // Clipping here lets callers such as line drawing pass points outside the picture. An alpha of
    // zero or less leaves the pixel as it was.
    if (x < 0 || y < 0 || x >= _width || y >= _height || alpha <= 0.0f) {
        return;
    }
    std::uint32_t& p = _pixels[static_cast<std::size_t>(y) * _width + x];
    p = alpha >= 1.0f ? Pack(colour) : Pack(Get(x, y).Lerp(colour, alpha));
}

// Adds light instead of mixing towards a colour, so overlapping glows grow brighter until they
// saturate: 0.8 + 1 * 0.5 = 1.3 is stored as 255.
void Canvas::Add(int x, int y, const Rgb& colour, float amount) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || amount <= 0.0f) {
        return;
    }
    const Rgb base = Get(x, y);
    _pixels[static_cast<std::size_t>(y) * _width + x] =
        Pack({base.r + colour.r * amount, base.g + colour.g * amount, base.b + colour.b * amount});
}

void Canvas::VerticalGradient(const std::vector<Rgb>& stops, int top, int bottom) {
    if (stops.empty() || bottom <= top) {
        return;
    }
    for (int y = std::max(top, 0); y < std::min(bottom, _height); ++y) {
        // Measures the row in units of stops: with three stops over 100 rows, row 25 gives 0.5,
        // halfway between the first two, and row 75 gives 1.5. It counts from the unclipped `top`,
        // so a gradient that starts above the picture keeps its colours in place.
        const float t = static_cast<float>(y - top) / static_cast<float>(bottom - top) *
                        static_cast<float>(stops.size() - 1);
        const auto i = std::min(static_cast<std::size_t>(t), stops.size() - 1);
        // The last stop has no successor to mix with. A single stop always ends up here and gives
        // a plain fill.
        const Rgb c = i + 1 < stops.size() ? stops[i].Lerp(stops[i + 1], t - static_cast<float>(i))
                                           : stops[i];
        const std::uint32_t packed = Pack(c);
        std::fill_n(_pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width, _width, packed);
    }
}

void Canvas::FillRect(float x, float y, float w, float h, const Rgb& colour, float alpha) {
    // Each edge is rounded by itself, not the width, so rectangles that share an edge meet without
    // gap or overlap: 0 to 2.5 fills columns 0 to 2, and 2.5 to 5 fills columns 3 and 4.
    const int x0 = std::max(0, static_cast<int>(std::lround(x)));
    const int y0 = std::max(0, static_cast<int>(std::lround(y)));
    const int x1 = std::min(_width, static_cast<int>(std::lround(x + w)));
    const int y1 = std::min(_height, static_cast<int>(std::lround(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            Blend(px, py, colour, alpha);
        }
    }
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, const Rgb& colour,
                             float alpha) {
    // A radius over half the shorter side would make the corner circles overlap, so it is cut down
    // to that.
    radius = std::min({radius, w / 2, h / 2});
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // Distance outside the rectangle shrunk by the radius: a rounded box.
            const float cx = static_cast<float>(px) + 0.5f;
            const float cy = static_cast<float>(py) + 0.5f;
            const float dx = std::max({x + radius - cx, cx - (x + w - radius), 0.0f});
            const float dy = std::max({y + radius - cy, cy - (y + h - radius), 0.0f});
            // Positive inside the shape, negative outside. Adding 0.5 turns it into coverage: a
            // pixel centre exactly on the curve gets half the alpha, and the change from full to
            // none takes one pixel.
            const float edge = radius - std::sqrt(dx * dx + dy * dy);
            Blend(px, py, colour, alpha * std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
    }
}

void Canvas::FillCircle(float cx, float cy, float radius, const Rgb& colour, float alpha) {
    // The extra pixel on each side leaves room for the smoothed rim, which reaches half a pixel
    // beyond the radius.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(cx + radius + 1)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(cy + radius + 1)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float dx = static_cast<float>(px) + 0.5f - cx;
            const float dy = static_cast<float>(py) + 0.5f - cy;
            const float edge = radius - std::sqrt(dx * dx + dy * dy);
            Blend(px, py, colour, alpha * std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
    }
}

void Canvas::Glow(float cx, float cy, float radius, const Rgb& colour, float strength) {
    const int x0 = std::max(0, static_cast<int>(cx - radius));
    const int y0 = std::max(0, static_cast<int>(cy - radius));
    const int x1 = std::min(_width, static_cast<int>(cx + radius) + 1);
    const int y1 = std::min(_height, static_cast<int>(cy + radius) + 1);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float dx = static_cast<float>(px) - cx;
            const float dy = static_cast<float>(py) - cy;
            // Falls from 1 at the centre to 0 at the radius and is squared below, so halfway out
            // the glow has a quarter of its strength. The corners of the box lie beyond the radius
            // and are skipped.
            const float t = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            if (t > 0) {
                Add(px, py, colour, strength * t * t);
            }
        }
    }
}

void Canvas::FillPolygon(const std::vector<Point>& points, const Rgb& colour, float alpha) {
    if (points.size() < 3) {
        return;
    }
    float minY = points[0].y;
    float maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<float> crossings;
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(maxY)));
    for (int py = y0; py < y1; ++py) {
        // Scanline through pixel centres, even-odd rule.
        const float sy = static_cast<float>(py) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // One end of the edge is included and the other is not, so a corner exactly on the
            // scanline is not counted twice where the outline passes through it. Horizontal edges
            // never match, which keeps the division below from dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Sorted crossings alternate between entering and leaving the shape, so each pair bounds
        // one filled span. A span from 2.4 to 6.6 paints pixels 2 to 6, those whose centres lie
        // between the crossings.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int xa = std::max(0, static_cast<int>(std::lround(crossings[i])));
            const int xb = std::min(_width, static_cast<int>(std::lround(crossings[i + 1])));
            for (int px = xa; px < xb; ++px) {
                Blend(px, py, colour, alpha);
            }
        }
    }
}

void Canvas::FillBelow(const std::function<float(float x)>& surface,
                       const std::function<Rgb(int x, int y, float depth)>& colourAt) {
    for (int px = 0; px < _width; ++px) {
        const float top = surface(static_cast<float>(px));
        // Rounding up keeps the depth from being negative: a curve at 10.3 starts at row 11 with
        // depth 0.7. A curve above the picture starts at row 0 with the depth already passed.
        for (int py = std::max(0, static_cast<int>(std::ceil(top))); py < _height; ++py) {
            Blend(px, py, colourAt(px, py, static_cast<float>(py) - top), 1.0f);
        }
    }
}

void Canvas::Save(const std::string& path, int jpegQuality) const {
    // The surface borrows the pixel array instead of copying it, with a row length of four bytes
    // per pixel. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(_pixels.data()), _width,
                                           _height, 32, _width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("cannot wrap picture: ") + SDL_GetError());
    }
    // Names without one of these two endings are written as PNG, where the quality is not used.
    const bool isJpeg = EndsWith(path, ".jpg") || EndsWith(path, ".jpeg");
    const int result = isJpeg ? IMG_SaveJPG(surface, path.c_str(), jpegQuality)
                              : IMG_SavePNG(surface, path.c_str());
    // Freed before the result is tested, so the exception below does not leak the surface. The
    // pixels themselves stay with the canvas.
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
    }
}

}  // namespace tools::make_sample_bucket
