#pragma once

#include "app/base_pool.h"
#include "pages/consent/consent_page.h"
#include "pages/consent/consent_page_elements_container.h"

namespace pages::consent {

// The page is shown at most once per run, so a freed container is destroyed instead of kept.
class ConsentPagePool : public app::BasePool<ConsentPageElementsContainer> {
public:
    ConsentPagePool() : BasePool(ConsentPage::Pool) {}

    void SetFree(ConsentPageElementsContainer& container) override;
};

}  // namespace pages::consent
