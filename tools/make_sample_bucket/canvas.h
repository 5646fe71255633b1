#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rgb.h"

namespace tools::make_sample_bucket {

struct Point {
    float x = 0;
    float y = 0;
};

// A picture being painted: ARGB8888 pixels, y down (this is an image file, not the UI space),
// with the few primitives our procedural pictures need. Edges of round shapes are smoothed over
// one pixel; everything else is pixel-aligned, which suits the blocky look.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint32_t>& Pixels() const { return _pixels; }

    Rgb Get(int x, int y) const;
    void Blend(int x, int y, const Rgb& colour, float alpha);
    void Add(int x, int y, const Rgb& colour, float amount);

    void VerticalGradient(const std::vector<Rgb>& stops, int top, int bottom);
    void FillRect(float x, float y, float w, float h, const Rgb& colour, float alpha = 1.0f);
    void FillRoundedRect(float x, float y, float w, float h, float radius, const Rgb& colour,
                         float alpha = 1.0f);
    void FillCircle(float cx, float cy, float radius, const Rgb& colour, float alpha = 1.0f);
    // A soft additive halo that fades to nothing at `radius`.
    void Glow(float cx, float cy, float radius, const Rgb& colour, float strength);
    void FillPolygon(const std::vector<Point>& points, const Rgb& colour, float alpha = 1.0f);
    // Fills every column from the curve's height (in pixels from the top) to the bottom;
    // `colourAt` may shade by depth below the curve.
    void FillBelow(const std::function<float(float x)>& surface,
                   const std::function<Rgb(int x, int y, float depth)>& colourAt);

    // Writes the picture as PNG or JPEG (by the file name's extension); throws runtime_error.
    void Save(const std::string& path, int jpegQuality = 85) const;

private:
    int _width;
    int _height;
    std::vector<std::uint32_t> _pixels;
};

}  // namespace tools::make_sample_bucket
