#pragma once

#include "engine/math/vector2.h"
#include "engine/scene/component.h"

namespace widgets {

// Sizes a scroll view's content for a page body. The content is stretched over its view (pivot
// at the top), so before any frame has run it fills the view exactly, as the page was drawn up;
// each frame its size delta then makes it no shorter than minimumHeight, so that a window
// shorter than the page scrolls it instead of overlapping its controls, and no wider than
// maximumWidth (0: no limit), so that a wide window shows the page's column in its middle
// instead of stretching every row across it. Followed every frame, before the layout pass, so a
// resized window is re-fitted in the frame that first shows it.
class PageBodyFitter : public engine::scene::Component {
public:
    PageBodyFitter(float minimumHeight, float maximumWidth)
        : minimumHeight(minimumHeight), maximumWidth(maximumWidth) {}

    float minimumHeight = 0;
    float maximumWidth = 0;

    // The content's size delta in a view of that size.
    engine::math::Vector2 SizeDeltaFor(engine::math::Vector2 viewSize) const;
    // Applies it now (also done each frame).
    void Fit();

protected:
    void Update() override { Fit(); }
};

}  // namespace widgets
