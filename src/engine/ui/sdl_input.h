#pragma once

union SDL_Event;

namespace engine::ui {

// The one place where the window's SDL events become UI input: mouse buttons and motion,
// touch fingers (the first as the pointer, a second as a pinch), the wheel, Escape / the Android
// back key, the keys of KeyEvent (with Shift and Ctrl/Cmd), and text input and input-method
// composition. SDL's window coordinates (points, y down) become screen pixels (y up) through
// render::Screen::WindowPointToPixel. One wheel notch is kWheelNotchDelta of scroll delta, in
// interface units: about three lines of the interface's body text (40-unit type, lines some 48
// units apart), as desktop systems scroll a notch.
class SdlInput {
public:
    static constexpr float kWheelNotchDelta = 144;

    // Returns true when the event was input for the UI.
    static bool Handle(const SDL_Event& event);
    // Text input runs only while a field has the focus: it shows the soft keyboard on a phone
    // and places the input method's window beside the field. Call once the video subsystem runs.
    static void ConnectTextInput();
};

}  // namespace engine::ui
