#pragma once

#include <string_view>

#include "engine/ui/key_event.h"

namespace engine::ui {

// A component that takes the keyboard while it has the focus (EventSystem::SetFocus): key
// presses, committed text, and the text an input method is still composing.
class IKeyboardHandler {
public:
    virtual ~IKeyboardHandler() = default;
    virtual void OnKey(KeyEvent& event) = 0;
    // Committed text, UTF-8 (a typed character, an input method's result, a paste by the system).
    virtual void OnTextInput(std::string_view text) = 0;
    // What an input method shows before it commits; empty when composing ends. cursor is in
    // code points from the start of the composition.
    virtual void OnTextComposition(std::string_view text, int cursor) = 0;
    virtual void OnFocusChanged(bool hasFocus) = 0;
};

}  // namespace engine::ui
