#pragma once

namespace bench::ui_frame {

// Per-frame costs of the same page built from widgets and run through the frame loop.
struct WidgetPageFigures {
    double staticFrameMs = 0;     // a whole frame (input, layout, drawing) with texts unchanged,
                                  // drawn in full (as after the window was uncovered)
    double unchangedFrameMs = 0;  // the same frame left undrawn, as nothing visible changed
    double changingFrameMs = 0;   // the same with all 20 labels' texts changing every frame
    double layoutMs = 0;          // a forced layout of the whole page
    double raycastUs = 0;         // one raycast through the page
};

// Builds the page on the active renderer (a headless 540 × 960 one), measures, and clears the
// scene again.
WidgetPageFigures MeasureWidgetPage();

}  // namespace bench::ui_frame
