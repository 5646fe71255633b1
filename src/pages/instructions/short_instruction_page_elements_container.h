#pragma once

#include "engine/scene/object_ref.h"
#include "engine/ui/button.h"
#include "pages/instructions/instruction_elements_container.h"

namespace pages::instructions {

// The short instruction page's scene holder: the shared instruction elements and the button
// that opens the long instruction. Its template puts it on the root after the elements.
class ShortInstructionPageElementsContainer
    : public InstructionElementsContainer<ShortInstructionPageElementsContainer> {
public:
    ShortInstructionPageElementsContainer(Elements elements,
                                          engine::ui::Button* onLongInstructionButton);

    engine::ui::Button& OnLongInstructionButton() const { return *_onLongInstructionButton; }

    // The shared reset; the long-instruction button loses its listeners too.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<engine::ui::Button> _onLongInstructionButton;
};

}  // namespace pages::instructions
