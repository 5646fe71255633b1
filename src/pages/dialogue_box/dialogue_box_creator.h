/*
 * Binds BaseCreator to the dialogue box's container; all its behaviour comes from that base.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/dialogue_box/dialogue_box_elements_container.h"

namespace pages::dialogue_box {

class DialogueBoxCreator : public app::BaseCreator<DialogueBoxElementsContainer> {};

}  // namespace pages::dialogue_box
