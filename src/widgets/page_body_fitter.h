#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace widgets {

// Sizes a scroll view's content (hung from the middle of the view's top edge) for a page body:
// as tall as the view but never shorter than minimumHeight, so a page drawn up for a tall
// window shows as drawn when it fits and scrolls instead of overlapping itself when the window
// is shorter; as wide as the view but never wider than maximumWidth (0: no limit), so a wide
// window shows the page's column in its middle instead of stretching every row across it.
// Followed every frame, so a resized window re-fits it before the layout pass.
class PageBodyFitter : public engine::scene::Component {
public:
    PageBodyFitter(float minimumHeight, float maximumWidth)
        : minimumHeight(minimumHeight), maximumWidth(maximumWidth) {}

    float minimumHeight = 0;
    float maximumWidth = 0;

    // The body's size in a view of that size.
    engine::math::Vector2 SizeFor(engine::math::Vector2 viewSize) const;
    // Applies it now (also done each frame).
    void Fit();

protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace widgets
