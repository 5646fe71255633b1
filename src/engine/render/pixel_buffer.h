#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    bool operator==(const Rgba8&) const = default;
};

// A frame read back from a renderer (or any RGBA picture). Rows are stored as SDL keeps them,
// top row first; At() takes y up from the bottom row, like the rest of the UI.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, std::vector<uint8_t> rgba);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsEmpty() const { return _width <= 0 || _height <= 0; }
    // The pixel at column x and row y counted up from the bottom; transparent black outside.
    Rgba8 At(int x, int y) const;
    // How many pixels of the rectangle (x, y = bottom-left, in pixels) satisfy the test.
    template <class Predicate>
    int Count(int x, int y, int width, int height, Predicate predicate) const {
        int count = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                count += predicate(At(column, row)) ? 1 : 0;
            }
        }
        return count;
    }
    const std::vector<uint8_t>& Data() const { return _rgba; }
    // Writes a PNG; false with the reason in *error on failure.
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
};

}  // namespace engine::render
