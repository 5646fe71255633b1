#pragma once

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "engine/core/event.h"
#include "pages/privacy_policy/privacy_policy_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::privacy_policy {

// The privacy policy: a scrolling text, the language picture dropdown, and two buttons that
// both close the page as the back key does (OnEscape). The main menu creates it on its stack
// and shows it last.
class PrivacyPolicyPage : public app::UISimplePage {
public:
    // Set by PrivacyPolicyPool when it is created.
    static inline widgets::PoolSlot<PrivacyPolicyPageElementsContainer> Pool;

    // std::logic_error when the scene set-up made no pool.
    explicit PrivacyPolicyPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;
    engine::core::Event<> OnApplyButtonClick;

    // Raises OnDispose, then frees the container.
    void Dispose() override;

    PrivacyPolicyPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: apply.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->ApplyButton();
    }

private:
    PrivacyPolicyPageElementsContainer* _elementsContainer;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using PrivacyPolicyPool =
    app::PagePool<PrivacyPolicyPageElementsContainer, &PrivacyPolicyPage::Pool>;
using PrivacyPolicyCreator = app::BaseCreator<PrivacyPolicyPageElementsContainer>;

}  // namespace pages::privacy_policy
