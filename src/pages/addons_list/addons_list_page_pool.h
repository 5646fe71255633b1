/*
 * Hands the static AddonsListPage::Pool to the base pool; a page can be constructed just while
 * that pointer is set.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/addons_list/addons_list_page_elements_container.h"

namespace pages::addons_list {

class AddonsListPagePool : public app::BasePool<AddonsListPageElementsContainer> {
public:
    AddonsListPagePool() : BasePool(AddonsListPage::Pool) {}
};

}  // namespace pages::addons_list
