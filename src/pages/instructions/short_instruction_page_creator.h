/*
 * Gives the shared creator base the short page's container type; everything it does is inherited.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/instructions/short_instruction_page_elements_container.h"

namespace pages::instructions {

class ShortInstructionPageCreator : public app::BaseCreator<ShortInstructionPageElementsContainer> {
};

}  // namespace pages::instructions
