#pragma once

union SDL_Event;

namespace engine::ui {

// The one place where the window's SDL events become UI input: mouse buttons and motion,
// touch fingers, the wheel, and Escape / the Android back key. SDL's window coordinates
// (points, y down) become screen pixels (y up) through render::Screen::WindowPointToPixel.
// One wheel notch is kWheelNotchDelta of scroll delta, in interface units: about three lines of
// the interface's body text (40-unit type, lines some 48 units apart), as desktop systems
// scroll a notch.
class SdlInput {
public:
    static constexpr float kWheelNotchDelta = 144;

    // Returns true when the event was input for the UI.
    static bool Handle(const SDL_Event& event);
};

}  // namespace engine::ui
