#pragma once

#include <cstdint>

namespace pages::instructions {

// How one block of instruction content is drawn.
enum class InstructionBlockKind : int32_t {
    // A bold title; it also restarts the step numbers.
    Heading,
    // Plain body text.
    Paragraph,
    // A numbered step, optionally with a picture beside it.
    Step,
    // A highlighted hint on a panel with an information mark.
    Tip,
};

}  // namespace pages::instructions
