/*
 * Holds the page's scene elements and carries its own life steps over to the list: waking
 * initializes it, and a reset resets it. A missing list or button is skipped in both steps, while
 * the accessors need them present.
 */
#include "pages/addons_list/addons_list_page_elements_container.h"

#include <utility>

namespace pages::addons_list {

AddonsListPageElementsContainer::AddonsListPageElementsContainer(Elements elements)
    : _backButton(elements.backButton),
      _addonsScrollRect(elements.addonsScrollRect),
      _loadingElementTemplate(std::move(elements.loadingElementTemplate)) {}

void AddonsListPageElementsContainer::Awake() {
    PooledElementsContainer::Awake();
    if (_addonsScrollRect) {
        _addonsScrollRect->Initialize();
    }
}

void AddonsListPageElementsContainer::ToBaseState() {
    if (_addonsScrollRect) {
        _addonsScrollRect->ToBaseState();
    }
    PooledElementsContainer::ToBaseState();
    if (_backButton) {
        // Listeners added by one page capture it and must not fire for the next.
        _backButton->RemoveAllListeners();
    }
}

}  // namespace pages::addons_list
