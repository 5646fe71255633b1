/*
 * Binds the shared creator base to this page's elements container, adding nothing of its own.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/start_loading/start_loading_page_elements_container.h"

namespace pages::start_loading {

class StartLoadingPageCreator : public app::BaseCreator<StartLoadingPageElementsContainer> {};

}  // namespace pages::start_loading
