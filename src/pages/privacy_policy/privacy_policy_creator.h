/*
 * Declares the creator for the privacy policy page's elements container, using the base creator
 * unchanged.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/privacy_policy/privacy_policy_page_elements_container.h"

namespace pages::privacy_policy {

class PrivacyPolicyCreator : public app::BaseCreator<PrivacyPolicyPageElementsContainer> {};

}  // namespace pages::privacy_policy
