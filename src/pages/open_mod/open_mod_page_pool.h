/*
 * Pools the open-mod page's elements containers, handing the page's static Pool to the base
 * constructor.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/open_mod/open_mod_page.h"
#include "pages/open_mod/open_mod_page_elements_container.h"

namespace pages::open_mod {

class OpenModPagePool : public app::BasePool<OpenModPageElementsContainer> {
public:
    OpenModPagePool() : BasePool(OpenModPage::Pool) {}
};

}  // namespace pages::open_mod
