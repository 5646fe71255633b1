#pragma once

namespace engine::render {

// How a filled picture grows with its amount.
enum class FillMethod {
    Horizontal,  // from the origin side across (default origin: left)
    Vertical,    // from the origin side up or down (default origin: bottom)
    Radial360,   // a sweep about the centre (default origin: top, clockwise)
};

// Where a fill starts. Default means: left for Horizontal, bottom for Vertical, top for Radial360.
enum class FillOrigin { Default, Left, Right, Bottom, Top };

enum class FillDirection { Clockwise, CounterClockwise };

}  // namespace engine::render
