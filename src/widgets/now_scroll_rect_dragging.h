#pragma once

#include <cstdint>

namespace widgets {

// Which scroll view a nested scroll view's current gesture belongs to.
enum class NowScrollRectDragging : int32_t {
    Undetected = 0,  // not yet assigned
    This = 1,        // the nested scroll view scrolls
    Linked = 2,      // the enclosing scroll view scrolls
};

}  // namespace widgets
