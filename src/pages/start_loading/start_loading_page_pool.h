#pragma once

#include "app/base_pool.h"
#include "pages/start_loading/start_loading_page.h"
#include "pages/start_loading/start_loading_page_elements_container.h"

namespace pages::start_loading {

// The page is shown once per run, so a freed container is destroyed instead of kept.
class StartLoadingPagePool : public app::BasePool<StartLoadingPageElementsContainer> {
public:
    StartLoadingPagePool() : BasePool(StartLoadingPage::Pool) {}

    void SetFree(StartLoadingPageElementsContainer& container) override;
};

}  // namespace pages::start_loading
