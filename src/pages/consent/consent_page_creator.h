/*
 * Binds BaseCreator to the consent container and adds nothing of its own.
 */
#pragma once

#include "app/base_creator.h"
#include "pages/consent/consent_page_elements_container.h"

namespace pages::consent {

class ConsentPageCreator : public app::BaseCreator<ConsentPageElementsContainer> {};

}  // namespace pages::consent
