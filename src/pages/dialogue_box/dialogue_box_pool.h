/*
 * Ties BasePool to DialogueBox::Pool, the static pointer that must be non-null before a
 * DialogueBox can be constructed.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/dialogue_box/dialogue_box_elements_container.h"

namespace pages::dialogue_box {

class DialogueBoxPool : public app::BasePool<DialogueBoxElementsContainer> {
public:
    DialogueBoxPool() : BasePool(DialogueBox::Pool) {}
};

}  // namespace pages::dialogue_box
