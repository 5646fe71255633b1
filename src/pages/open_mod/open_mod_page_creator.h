/*
 * Declares the creator for the open-mod page's elements container, using the base creator
 * unchanged.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/open_mod/open_mod_page_elements_container.h"

namespace pages::open_mod {

class OpenModPageCreator : public app::BaseCreator<OpenModPageElementsContainer> {};

}  // namespace pages::open_mod
