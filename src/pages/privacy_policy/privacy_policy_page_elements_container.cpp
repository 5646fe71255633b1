/*
 * Holds the references to the page's two buttons and its scroll view, and resets them between
 * uses. The references are checked before each reset, so elements that are already gone are
 * skipped.
 */
#include "pages/privacy_policy/privacy_policy_page_elements_container.h"

#include "engine/ui/scrollbar.h"

namespace pages::privacy_policy {

PrivacyPolicyPageElementsContainer::PrivacyPolicyPageElementsContainer(const Elements& elements)
    : _backButton(elements.backButton),
      _applyButton(elements.applyButton),
      _textScrollRect(elements.textScrollRect) {}

void PrivacyPolicyPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    if (_backButton) {
        _backButton->RemoveAllListeners();
    }
    if (_applyButton) {
        _applyButton->RemoveAllListeners();
    }
    if (_textScrollRect) {
        // The scroll view may have no vertical scrollbar; the position is then left alone. On the
        // bar, 1 is the top and 0 the bottom.
        if (engine::ui::Scrollbar* scrollbar = _textScrollRect->VerticalScrollbar()) {
            scrollbar->SetValue(1);
        }
    }
}

}  // namespace pages::privacy_policy
