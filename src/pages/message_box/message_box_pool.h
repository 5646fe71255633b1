/*
 * Ties the pool of message box containers to MessageBox::Pool, the static that MessageBox's
 * constructor draws from.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/message_box/message_box.h"
#include "pages/message_box/message_box_elements_container.h"

namespace pages::message_box {

class MessageBoxPool : public app::BasePool<MessageBoxElementsContainer> {
public:
    MessageBoxPool() : BasePool(MessageBox::Pool) {}
};

}  // namespace pages::message_box
