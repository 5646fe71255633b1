/*
 * Names the creator for message box containers; all its behaviour comes from app::BaseCreator.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/message_box/message_box_elements_container.h"

namespace pages::message_box {

class MessageBoxCreator : public app::BaseCreator<MessageBoxElementsContainer> {};

}  // namespace pages::message_box
