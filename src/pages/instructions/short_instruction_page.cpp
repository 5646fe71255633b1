/*
 * Runs the short instruction page on a borrowed container. Button presses are raised as page
 * events, and the page's own reactions are subscribers of those events: back leaves through
 * OnEscape, the other button opens the long page with the kind stored by SetInstructionType.
 */
#include "pages/instructions/short_instruction_page.h"

#include <memory>
#include <stdexcept>

#include "app/page_stack.h"
#include "pages/instructions/long_instruction_page.h"

namespace pages::instructions {

ShortInstructionPage::ShortInstructionPage(app::PageStack& mainPageStack)
    : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error(
            "ShortInstructionPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    _elementsContainer->OnLongInstructionButton().AddListener(
        [this] { OnLongInstructionButtonClick.Raise(); });
    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    OnLongInstructionButtonClick.Subscribe([this] { ShowLongInstruction(); });
}

void ShortInstructionPage::SetInstructionType(instructions::InstructionType instructionType) {
    // Stored before the content is looked up, so after a throw InstructionType() already returns
    // the refused kind.
    _instructionType = instructionType;
    _elementsContainer->SetInstructionContent(
        _elementsContainer->ContentTemplateElementsFor(instructionType));
}

void ShortInstructionPage::ShowLongInstruction() {
    auto longPage = std::make_shared<LongInstructionPage>(MainStack());
    try {
        // Done before the page goes on the stack: a refused kind such as Shaders throws here, and
        // ShowPageLast is not reached.
        longPage->SetInstructionType(_instructionType);
    } catch (...) {
        // Never shown: its container goes back at once instead of staying on screen.
        longPage->Dispose();
        throw;
    }
    MainStack().ShowPageLast(longPage);
}

void ShortInstructionPage::Dispose() {
    // A repeated call must not free the container again, as another page may hold it by then.
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    _elementsContainer->SetFree();
}

}  // namespace pages::instructions
