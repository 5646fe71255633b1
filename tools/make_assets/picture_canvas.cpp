/*
 * Paints shapes onto a grid of float RGBA pixels and saves the result as an 8-bit PNG. A Shape is
 * a function that tells whether a point is inside; the static makers return such functions, and
 * Union and Minus combine them into new ones. Fill turns a shape into coverage per pixel and hands
 * it to FillAlpha, which does the blending. Later fills lie over earlier ones, so call order
 * matters. Coordinates are in pixels from the top left, with y growing downwards.
 */
#include "picture_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace make_assets {

namespace {

constexpr int kSamples = 4;  // per axis: 16 samples a pixel

// Clamps before scaling, so values outside 0..1 saturate instead of wrapping around in the byte.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Each pixel starts as transparent black.
PictureCanvas::PictureCanvas(int width, int height)
    : _width(width), _height(height), _rgba(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Asks for alpha at each pixel's centre and lays the paint over what is there. Colours are stored
// without being multiplied by alpha, hence the division by the new alpha. Red at coverage 0.5 over
// opaque white keeps 0.5 of the white and gives (1, 0.5, 0.5) at alpha 1.
void PictureCanvas::FillAlpha(const std::function<float(float x, float y)>& alpha, Paint paint) {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const float coverage = std::clamp(alpha(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * paint.a;
            // Also keeps out the case of nothing painted on a transparent pixel, where the
            // division below would be 0 / 0.
            if (coverage <= 0) {
                continue;
            }
            float* pixel = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
            const float kept = pixel[3] * (1 - coverage);
            const float out = coverage + kept;
            pixel[0] = (paint.r * coverage + pixel[0] * kept) / out;
            pixel[1] = (paint.g * coverage + pixel[1] * kept) / out;
            pixel[2] = (paint.b * coverage + pixel[2] * kept) / out;
            pixel[3] = out;
        }
    }
}

// Smooths edges by testing a 4 × 4 grid of points in each pixel: a shape that holds 8 of the 16
// gives coverage 0.5.
void PictureCanvas::Fill(const Shape& shape, Paint paint) {
    FillAlpha(
        [&](float cx, float cy) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at 0.125, 0.375, 0.625 and 0.875 of the pixel.
                    const float x = cx - 0.5f + (sx + 0.5f) / kSamples;
                    const float y = cy - 0.5f + (sy + 0.5f) / kSamples;
                    inside += shape(x, y) ? 1 : 0;
                }
            }
            return static_cast<float>(inside) / (kSamples * kSamples);
        },
        paint);
}

// Needs a valid error pointer, which is written only on failure.
bool PictureCanvas::SavePng(const std::string& path, std::string* error) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = SDL_GetError();
        return false;
    }
    for (int y = 0; y < _height; ++y) {
        // Rows are found through pitch, as SDL may pad them beyond width × 4 bytes.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < _width * 4; ++x) {
            row[x] = ToByte(_rgba[static_cast<size_t>(y) * _width * 4 + x]);
        }
    }
    const bool isSaved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!isSaved) {
        *error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return isSaved;
}

// Left and top belong to the shape, right and bottom do not, so rectangles that share an edge
// never both claim a point.
PictureCanvas::Shape PictureCanvas::Rect(float left, float top, float right, float bottom) {
    return [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; };
}

PictureCanvas::Shape PictureCanvas::RoundedRect(float left, float top, float right, float bottom,
                                                float radius) {
    return [=](float x, float y) {
        // Finds the nearest point of the rectangle shrunk by the radius; a point counts if it lies
        // within the radius of that. Both sides must be at least twice the radius, since clamp
        // needs ordered limits.
        const float nx = std::clamp(x, left + radius, right - radius);
        const float ny = std::clamp(y, top + radius, bottom - radius);
        const float dx = x - nx;
        const float dy = y - ny;
        return x >= left && x < right && y >= top && y < bottom &&
               dx * dx + dy * dy <= radius * radius;
    };
}

PictureCanvas::Shape PictureCanvas::Disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= radius; };
}

PictureCanvas::Shape PictureCanvas::Ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d <= outer && d >= inner;
    };
}

PictureCanvas::Shape PictureCanvas::Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
}

PictureCanvas::Shape PictureCanvas::Polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Counts the edges crossed by a ray to the right; an odd number means inside. The
            // first test skips horizontal edges, so the division is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
        return inside;
    };
}

PictureCanvas::Shape PictureCanvas::Line(Point from, Point to, float width) {
    return [=](float x, float y) {
        const float vx = to.x - from.x;
        const float vy = to.y - from.y;
        // This is the squared length, which the projection divides by. Clamping t to 0..1 gives
        // round ends that reach half the width past the end points, and a zero-length line becomes
        // a disc.
        const float length = vx * vx + vy * vy;
        const float t =
            length > 0 ? std::clamp(((x - from.x) * vx + (y - from.y) * vy) / length, 0.0f, 1.0f)
                       : 0.0f;
        return std::hypot(x - (from.x + t * vx), y - (from.y + t * vy)) <= width * 0.5f;
    };
}

PictureCanvas::Shape PictureCanvas::Arc(float cx, float cy, float inner, float outer,
                                        float fromDegrees, float toDegrees) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        if (d > outer || d < inner) {
            return false;
        }
        // atan2 gives -180 to 180, with positive angles pointing down, so a range cannot run
        // across 180.
        const float angle = std::atan2(y - cy, x - cx) * 180.0f / static_cast<float>(M_PI);
        return angle >= fromDegrees && angle <= toDegrees;
    };
}

// An empty list gives a shape that contains nothing.
PictureCanvas::Shape PictureCanvas::Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](float x, float y) {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s(x, y); });
    };
}

PictureCanvas::Shape PictureCanvas::Minus(Shape shape, Shape hole) {
    return [=](float x, float y) { return shape(x, y) && !hole(x, y); };
}

}  // namespace make_assets
