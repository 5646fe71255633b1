#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace widgets {

// Shrinks a fixed-size element (a dialogue's panel) evenly when its parent is too small for it,
// keeping `margin` free on each side; never grows it. Its layout inside stays as drawn up, only
// smaller, so a panel made for an upright phone still shows whole in a landscape window.
// Followed every frame, so a resized window re-fits it.
class ScaleToFitParent : public engine::scene::Component {
public:
    explicit ScaleToFitParent(float margin) : margin(margin) {}

    float margin = 0;

    // The scale for an element of that size in a parent of that size (at most 1).
    float ScaleFor(engine::math::Vector2 size, engine::math::Vector2 parentSize) const;
    void Fit();

protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace widgets
