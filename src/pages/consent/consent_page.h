#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "pages/consent/consent_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::consent {

// Asks, before any ad is requested, whether each ad network that still needs a choice may show
// personalised ads. The start road builds it when AdsController::NeedShowConsentPage holds,
// puts it at the bottom of the main stack and subscribes its loading step to
// OnAcceptButtonClick after the page's own handler, which stores every toggle's state first.
class ConsentPage : public app::UISimplePage {
public:
    // Set by ConsentPagePool when it is created; that pool destroys a container given back.
    static inline widgets::PoolSlot<ConsentPageElementsContainer> Pool;

    // One toggle per network that still needs a choice, the first network's on top.
    // std::logic_error without a pool or an ads facade.
    explicit ConsentPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnAcceptButtonClick;

    // Raises OnDispose, then frees the container (destroyed by its pool).
    void Dispose() override;

    ConsentPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: accept.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->AcceptButton();
    }

private:
    void CreateTogglesForEveryAd();
    void ApplyAllTogglesState();

    ConsentPageElementsContainer* _elementsContainer;
};

// The page's pool and creator, added beside its container template by the scene set-up;
// the page is shown once per run, so a freed container is destroyed instead of kept.
using ConsentPagePool =
    app::PagePool<ConsentPageElementsContainer, &ConsentPage::Pool, app::FreedContainer::Destroy>;
using ConsentPageCreator = app::BaseCreator<ConsentPageElementsContainer>;

}  // namespace pages::consent
