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
//
// The rows follow the user's text size: when the Appearance's text scale changes, each child's
// vertical place and height (its offsets from the body's top or bottom, for a child stretched
// between them) are scaled by the change (a label's height stays its text's), and minimumHeight
// counts at that scale, so rows of larger text grow and move apart instead of overlapping. Widths
// stay: texts wrap.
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

private:
    // Scales the children's vertical places and heights from the applied text scale to the
    // current one.
    void FollowTextScale();

    // The text scale the children are placed for (pages are drawn up at 1).
    float _rowsScale = 1;
};

}  // namespace widgets
