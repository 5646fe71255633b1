/*
 * Fixes the base creator's type parameter to this page's container, adding nothing.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/addon_page/addon_page_elements_container.h"

namespace pages::addon_page {

class AddonPageCreator : public app::BaseCreator<AddonPageElementsContainer> {};

}  // namespace pages::addon_page
