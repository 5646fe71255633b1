#pragma once

#include "pages/instructions/instruction_elements_container.h"

namespace pages::instructions {

// The long instruction page's scene holder: the shared instruction elements only. Its template
// puts it on the root after the elements.
class LongInstructionPageElementsContainer
    : public InstructionElementsContainer<LongInstructionPageElementsContainer> {
public:
    using InstructionElementsContainer::InstructionElementsContainer;
};

}  // namespace pages::instructions
