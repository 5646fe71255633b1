#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "pages/instructions/instruction_type.h"
#include "pages/instructions/short_instruction_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::instructions {

// The short instruction for one content kind, with a button to the long one. The main menu
// creates it on its stack, sets the kind and shows it last:
//
//   auto page = std::make_shared<ShortInstructionPage>(MainStack());
//   page->SetInstructionType(InstructionType::World);
//   MainStack().ShowPageLast(page);
//
// The back button does what the back key does (OnEscape).
class ShortInstructionPage : public app::UISimplePage {
public:
    // Set by ShortInstructionPool when it is created.
    static inline widgets::PoolSlot<ShortInstructionPageElementsContainer> Pool;

    // std::logic_error when the scene set-up made no pool.
    explicit ShortInstructionPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;
    engine::core::Event<> OnLongInstructionButtonClick;

    instructions::InstructionType InstructionType() const { return _instructionType; }
    // Stores the kind and copies its content into the page. A value without content: the value is
    // stored, nothing is placed, InstructionTypeOutOfRangeError.
    void SetInstructionType(instructions::InstructionType instructionType);

    // Raises OnDispose, then frees the container (its content goes with the reset).
    void Dispose() override;

    ShortInstructionPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: the long instruction.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->OnLongInstructionButton();
    }

private:
    // A long instruction page for the same kind, shown last on this page's stack.
    void ShowLongInstruction();

    ShortInstructionPageElementsContainer* _elementsContainer;
    instructions::InstructionType _instructionType = instructions::InstructionType::Addon;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using ShortInstructionPool =
    app::PagePool<ShortInstructionPageElementsContainer, &ShortInstructionPage::Pool>;
using ShortInstructionPageCreator = app::BaseCreator<ShortInstructionPageElementsContainer>;

}  // namespace pages::instructions
