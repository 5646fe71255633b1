/*
 * Hands ShortInstructionPage::Pool to the base to be filled in; the page's constructor throws
 * while that pointer is still null.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/instructions/short_instruction_page.h"
#include "pages/instructions/short_instruction_page_elements_container.h"

namespace pages::instructions {

class ShortInstructionPool : public app::BasePool<ShortInstructionPageElementsContainer> {
public:
    ShortInstructionPool() : BasePool(ShortInstructionPage::Pool) {}
};

}  // namespace pages::instructions
