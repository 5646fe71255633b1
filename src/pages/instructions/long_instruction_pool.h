/*
 * Creating one hands the base the page's static Pool pointer to set, so it has to exist before the
 * first LongInstructionPage.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/instructions/long_instruction_page.h"
#include "pages/instructions/long_instruction_page_elements_container.h"

namespace pages::instructions {

class LongInstructionPool : public app::BasePool<LongInstructionPageElementsContainer> {
public:
    LongInstructionPool() : BasePool(LongInstructionPage::Pool) {}
};

}  // namespace pages::instructions
