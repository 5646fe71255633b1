/*
 * Borrows an elements container from the pool for the page's lifetime and wires its buttons. A tap
 * raises the page's own event, and the page's subscription to that event calls OnEscape; outside
 * code can subscribe to the same events.
 */
#include "pages/privacy_policy/privacy_policy_page.h"

#include <stdexcept>

namespace pages::privacy_policy {

PrivacyPolicyPage::PrivacyPolicyPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("PrivacyPolicyPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    _elementsContainer->ApplyButton().AddListener([this] { OnApplyButtonClick.Raise(); });
    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    OnApplyButtonClick.Subscribe([this] { OnEscape(); });
}

void PrivacyPolicyPage::Dispose() {
    // A second call must not free the container again, as another page may hold it by then.
    if (IsDisposed()) {
        return;
    }
    // The base goes first, while the container still belongs to this page.
    UISimplePage::Dispose();
    _elementsContainer->SetFree();
}

}  // namespace pages::privacy_policy
