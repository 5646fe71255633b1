#pragma once

#include "app/page_texts.h"

namespace pages::instructions {

// The captions of the two instruction pages ("instructions/captions.json" of the packaged
// folder): ShortTitle, LongTitle, OnLongInstructionButton.
class InstructionPageTexts {
public:
    // Read once. A file that cannot be read gives empty texts and one error entry.
    static const app::PageTexts& Packaged();
};

}  // namespace pages::instructions
