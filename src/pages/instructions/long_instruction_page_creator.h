/*
 * Binds the shared creator base to the long page's container and adds nothing of its own.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/instructions/long_instruction_page_elements_container.h"

namespace pages::instructions {

class LongInstructionPageCreator : public app::BaseCreator<LongInstructionPageElementsContainer> {};

}  // namespace pages::instructions
