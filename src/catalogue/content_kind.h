#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace catalogue {

// What an item is, from the index entry's optional "Kind". None when the entry gives no kind or
// one this app does not know: a newer bucket may add kinds, and those items are still shown.
enum class ContentKind : uint8_t { None, Addon, World, Skin, Shader };

// "addon", "world", "skin", "shader" exactly; anything else is None.
constexpr ContentKind ContentKindFromText(std::string_view text) {
    if (text == "addon") {
        return ContentKind::Addon;
    }
    if (text == "world") {
        return ContentKind::World;
    }
    if (text == "skin") {
        return ContentKind::Skin;
    }
    if (text == "shader") {
        return ContentKind::Shader;
    }
    return ContentKind::None;
}

}  // namespace catalogue
