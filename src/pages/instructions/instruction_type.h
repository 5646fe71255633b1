#pragma once

#include <cstdint>

namespace pages::instructions {

// The content kind an instruction page shows. The main menu's instruction dropdown offers them
// in this order, so its option index is the value.
enum class InstructionType : int32_t {
    Addon = 0,
    World = 1,
    Skins = 2,
    Shaders = 3,
};

}  // namespace pages::instructions
