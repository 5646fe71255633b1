#pragma once

#include <string>
#include <vector>

#include "localization/localized_string.h"
#include "pages/instructions/instruction_block_kind.h"

namespace pages::instructions {

// One block of instruction content as the content file gives it.
struct InstructionBlock {
    InstructionBlockKind kind = InstructionBlockKind::Paragraph;
    // One text per language, in the file's order.
    std::vector<localization::LocalizedString> texts;
    // A UI picture shown beside a step ("icon_download"); empty for none.
    std::string picture;
};

}  // namespace pages::instructions
