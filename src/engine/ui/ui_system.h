#pragma once

#include "engine/math/color.h"

namespace engine::ui {

// Hooks the UI into the frame loop (done by the first canvas that is enabled; calling it again
// is harmless, also after the frame loop was reset):
//   input step   root canvases fitted to the screen, then EventSystem::Process;
//   layout step  LayoutRebuilder::RebuildMarked;
//   render step  with an active renderer: when presenting, records the canvases and drawers
//                and draws and presents them only when the picture changed (see
//                Renderer::BeginRecording); otherwise it only draws, and only when the
//                renderer is already inside a frame (someone else begins and presents it).
class UISystem {
public:
    static void EnsureInstalled();
    static bool IsInstalled();
    // Removes the phase handlers.
    static void Uninstall();

    static bool IsPresenting();
    static void SetIsPresenting(bool isPresenting);
    static math::Color ClearColor();
    static void SetClearColor(math::Color color);

    // Fits every root canvas to the screen now.
    static void FitCanvasesToScreen();
    // Back to a fresh state: event system, layout marks, drawers; stays installed.
    static void Reset();
};

}  // namespace engine::ui
