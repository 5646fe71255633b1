#pragma once

#include <optional>
#include <string_view>

namespace engine::ui {

// The keys the UI acts on; the rest of the keyboard reaches the UI only as text input.
enum class Key {
    Return,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Space,
    Plus,
    Minus,
    A,
    C,
    V,
    X,
};

// One key press. A handler that acts on it sets isUsed, so that nobody after it acts again.
struct KeyEvent {
    Key key = Key::Return;
    bool isShift = false;
    bool isControl = false;  // Ctrl, or Cmd on a Mac keyboard
    bool isUsed = false;
};

// The automation's names: Return, Tab, BackSpace, Delete, Left, Right, Up, Down, Home, End,
// PageUp, PageDown, Space, Plus, Minus (case-insensitive); none for another name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

}  // namespace engine::ui
