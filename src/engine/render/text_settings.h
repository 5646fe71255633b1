#pragma once

#include <cstdint>
#include <string>

#include "engine/math/color.h"

namespace engine::render {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How a label lays out its text. Sizes are in the pixels the text is drawn at (the UI multiplies
// its interface units by the canvas scale before asking).
struct TextSettings {
    std::string fontPath;  // empty: the default face
    float fontSize = 24;   // rounded to whole pixels when the face is opened
    math::Color color{1, 1, 1, 1};
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    float lineSpacing = 1;  // a multiple of the face's line height
    bool isRichText = true;
    bool isWrapping = true;  // wrap to the box width; off: one line per explicit break
    // Turns a <color=…> of the markup into the colour drawn (a theme's swap); null: as written.
    math::Color (*markupColorMap)(math::Color) = nullptr;
    // Changes whenever the map's colours do, so that a text drawn before is drawn again.
    uint32_t markupColorMapVersion = 0;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace engine::render
