/*
 * Translates keys to names and back by scanning one table, so the two directions cannot disagree;
 * lookup by name ignores case.
 */
#include "engine/ui/key_event.h"

#include <array>
#include <utility>

#include "engine/core/ascii.h"

namespace engine::ui {

namespace {

// Holds one entry for each Key, 19 in all; a new key needs an entry and a larger count, or
// KeyFromName never yields it.
constexpr std::array<std::pair<Key, std::string_view>, 19> kNames = {{
    {Key::Return, "Return"}, {Key::Tab, "Tab"},       {Key::Backspace, "BackSpace"},
    {Key::Delete, "Delete"}, {Key::Left, "Left"},     {Key::Right, "Right"},
    {Key::Up, "Up"},         {Key::Down, "Down"},     {Key::Home, "Home"},
    {Key::End, "End"},       {Key::PageUp, "PageUp"}, {Key::PageDown, "PageDown"},
    {Key::Space, "Space"},   {Key::Plus, "Plus"},     {Key::Minus, "Minus"},
    {Key::A, "A"},           {Key::C, "C"},           {Key::V, "V"},
    {Key::X, "X"},
}};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [key, keyName] : kNames) {
        if (core::EqualsIgnoreCase(name, keyName)) {
            return key;
        }
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const auto& [candidate, keyName] : kNames) {
        if (candidate == key) {
            return keyName;
        }
    }
    // Marks a key missing from the table; KeyFromName does not accept it back.
    return "?";
}

}  // namespace engine::ui
