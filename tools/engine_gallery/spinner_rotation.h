#pragma once

#include "engine/scene/component.h"

namespace tools::engine_gallery {

// Turns its element clockwise at a steady speed, as a loading spinner does (scaled time).
class SpinnerRotation : public engine::scene::Component {
public:
    float degreesPerSecond = 240;

protected:
    void Update() override;
};

}  // namespace tools::engine_gallery
