/*
 * Keeps the text scale and colour swaps in shared statics and sends every accepted change through
 * Changed, so that labels lay out again and graphics redraw.
 */
#include "engine/ui/appearance.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

void Appearance::SetTextScale(float scale) {
    if (scale <= 0 || scale == _textScale) {
        return;
    }
    _textScale = scale;
    Changed();
}

void Appearance::SetColorSwaps(std::span<const ColorSwap> swaps) {
    // Entries past the 32nd are dropped. Those left from a longer earlier list lie beyond
    // _swapCount, where Mapped does not look.
    _swapCount = std::min(swaps.size(), MaxColorSwaps);
    std::copy_n(swaps.begin(), _swapCount, _swaps.begin());
    Changed();
}

void Appearance::Changed() {
    ++_generation;
    // Labels of inactive pages lay out again when they are enabled (they compare generations).
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (Text* label : canvas->Object().GetComponentsInChildren<Text>()) {
            label->SetLayoutDirty();
        }
    }
    Graphic::RequestRedraw();
}

}  // namespace engine::ui
