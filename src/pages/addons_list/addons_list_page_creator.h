/*
 * Fixes the shared creator to this page's container; the behaviour comes from app::BaseCreator.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/addons_list/addons_list_page_elements_container.h"

namespace pages::addons_list {

class AddonsListPageCreator : public app::BaseCreator<AddonsListPageElementsContainer> {};

}  // namespace pages::addons_list
