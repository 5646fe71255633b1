#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace make_assets {

struct Paint {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

struct Point {
    float x = 0;
    float y = 0;
};

// A picture drawn from shapes, anti-aliased by supersampling each pixel. Coordinates are the
// picture's own pixels: x right, y down from the top row, as the PNG file stores them.
class PictureCanvas {
public:
    using Shape = std::function<bool(float x, float y)>;

    PictureCanvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Paints the shape over what is there, with coverage as extra alpha.
    void Fill(const Shape& shape, Paint paint);
    // Paints every pixel with an alpha from a function of its centre (soft shapes).
    void FillAlpha(const std::function<float(float x, float y)>& alpha, Paint paint);
    // Writes a PNG; false with the reason in *error.
    bool SavePng(const std::string& path, std::string* error) const;

    static Shape Rect(float left, float top, float right, float bottom);
    static Shape RoundedRect(float left, float top, float right, float bottom, float radius);
    static Shape Disc(float cx, float cy, float radius);
    static Shape Ring(float cx, float cy, float inner, float outer);
    static Shape Ellipse(float cx, float cy, float rx, float ry);
    static Shape Polygon(std::vector<Point> points);
    // A stroke of the given width with round ends.
    static Shape Line(Point from, Point to, float width);
    // An arc of a ring between two angles (degrees, 0 = right, clockwise as y grows down).
    static Shape Arc(float cx, float cy, float inner, float outer, float fromDegrees,
                     float toDegrees);
    static Shape Union(std::vector<Shape> shapes);
    static Shape Minus(Shape shape, Shape hole);

private:
    int _width;
    int _height;
    std::vector<float> _rgba;  // straight alpha, 0..1
};

}  // namespace make_assets
