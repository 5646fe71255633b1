/*
 * Ties the base pool to this page's container type and hands its constructor the static
 * AddonPage::Pool pointer.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/addon_page/addon_page.h"
#include "pages/addon_page/addon_page_elements_container.h"

namespace pages::addon_page {

class AddonPagePool : public app::BasePool<AddonPageElementsContainer> {
public:
    AddonPagePool() : BasePool(AddonPage::Pool) {}
};

}  // namespace pages::addon_page
