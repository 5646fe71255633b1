/*
 * Pools the privacy policy page's containers and hands the base PrivacyPolicyPage::Pool, which the
 * page's constructor needs to be set.
 */
#pragma once

#include "app/base_pool.h"
#include "pages/privacy_policy/privacy_policy_page.h"
#include "pages/privacy_policy/privacy_policy_page_elements_container.h"

namespace pages::privacy_policy {

class PrivacyPolicyPool : public app::BasePool<PrivacyPolicyPageElementsContainer> {
public:
    PrivacyPolicyPool() : BasePool(PrivacyPolicyPage::Pool) {}
};

}  // namespace pages::privacy_policy
