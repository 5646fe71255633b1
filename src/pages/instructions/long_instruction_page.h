#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "pages/instructions/instruction_type.h"
#include "pages/instructions/long_instruction_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::instructions {

// The long instruction for one content kind; the short instruction page opens it over itself.
// The back button does what the back key does (OnEscape).
class LongInstructionPage : public app::UISimplePage {
public:
    // Set by LongInstructionPool when it is created.
    static inline widgets::PoolSlot<LongInstructionPageElementsContainer> Pool;

    // std::logic_error when the scene set-up made no pool.
    explicit LongInstructionPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;

    instructions::InstructionType InstructionType() const { return _instructionType; }
    // As ShortInstructionPage::SetInstructionType.
    void SetInstructionType(instructions::InstructionType instructionType);

    // Raises OnDispose, then frees the container (its content goes with the reset).
    void Dispose() override;

    LongInstructionPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }

private:
    LongInstructionPageElementsContainer* _elementsContainer;
    instructions::InstructionType _instructionType = instructions::InstructionType::Addon;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using LongInstructionPool =
    app::PagePool<LongInstructionPageElementsContainer, &LongInstructionPage::Pool>;
using LongInstructionPageCreator = app::BaseCreator<LongInstructionPageElementsContainer>;

}  // namespace pages::instructions
