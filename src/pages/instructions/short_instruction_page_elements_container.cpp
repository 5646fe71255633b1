/*
 * Adds one button to the shared instruction elements and clears it along with them on reset.
 */
#include "pages/instructions/short_instruction_page_elements_container.h"

#include <utility>

namespace pages::instructions {

ShortInstructionPageElementsContainer::ShortInstructionPageElementsContainer(
    Elements elements, engine::ui::Button* onLongInstructionButton)
    : InstructionElementsContainer(std::move(elements)),
      _onLongInstructionButton(onLongInstructionButton) {}

void ShortInstructionPageElementsContainer::ToBaseState() {
    InstructionElementsContainer::ToBaseState();
    // An empty reference has no listeners to drop; on a live button, leftover ones would still
    // call the page that used the container before.
    if (_onLongInstructionButton) {
        _onLongInstructionButton->RemoveAllListeners();
    }
}

}  // namespace pages::instructions
