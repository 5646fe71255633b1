#pragma once

#include "engine/ui/text.h"

namespace widgets {

class TextAutoSizeExtension {
public:
    // Makes the label as tall as its text at its own width. A label that sizes its font itself
    // is left alone: its height is what the font adapts to.
    static void ReboundRectTransformHeightFitText(engine::ui::Text& text);
};

}  // namespace widgets
