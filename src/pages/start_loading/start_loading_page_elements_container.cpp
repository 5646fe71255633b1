/*
 * Keeps references to the page's scene elements and, on reset, strips the restart button's
 * listeners so that an earlier page's handler cannot fire from it.
 */
#include "pages/start_loading/start_loading_page_elements_container.h"

namespace pages::start_loading {

StartLoadingPageElementsContainer::StartLoadingPageElementsContainer(const Elements& elements)
    : _loadingText(elements.loadingText),
      _failedText(elements.failedText),
      _restartButton(elements.restartButton),
      _loadingBar(elements.loadingBar) {}

void StartLoadingPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    // An empty button reference is skipped.
    if (_restartButton) {
        _restartButton->RemoveAllListeners();
    }
}

}  // namespace pages::start_loading
