/*
 * Ties a pooled set of scene elements to one long instruction page: the constructor borrows a
 * container and wires its back button, SetInstructionType fills it and Dispose returns it. In this
 * class only Dispose gives the container back.
 */
#include "pages/instructions/long_instruction_page.h"

#include <stdexcept>

namespace pages::instructions {

LongInstructionPage::LongInstructionPage(app::PageStack& mainPageStack)
    : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error(
            "LongInstructionPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    OnBackButtonClick.Subscribe([this] { OnEscape(); });
}

void LongInstructionPage::SetInstructionType(instructions::InstructionType instructionType) {
    _instructionType = instructionType;
    _elementsContainer->SetInstructionContent(
        _elementsContainer->ContentTemplateElementsFor(instructionType));
}

void LongInstructionPage::Dispose() {
    // The guard keeps a second call from freeing a container that another page may have taken
    // since.
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    _elementsContainer->SetFree();
}

}  // namespace pages::instructions
