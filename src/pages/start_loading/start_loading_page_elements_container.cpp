/*
 * Holds the start page's scene objects and picks the failure caption's words from the load status.
 * The texts are copied in with the elements, and ShowFailedTextOf hands the matching set to the
 * caption's localization.
 */
#include "pages/start_loading/start_loading_page_elements_container.h"

namespace pages::start_loading {

StartLoadingPageElementsContainer::StartLoadingPageElementsContainer(const Elements& elements)
    : _loadingText(elements.loadingText),
      _failedText(elements.failedText),
      _restartButton(elements.restartButton),
      _loadingBar(elements.loadingBar),
      _failedTexts(elements.failedTexts) {}

const std::vector<localization::LocalizedString>& StartLoadingPageElementsContainer::FailedTextsOf(
    loaders::LoadStatus status) const {
    switch (status) {
        case loaders::LoadStatus::DiskFull:
            return _failedTexts.noSpace;
        case loaders::LoadStatus::NoAccess:
            return _failedTexts.noAccess;
        case loaders::LoadStatus::DamagedData:
            return _failedTexts.damaged;
        // A status added later lands here and shows the connection text until it gets its own
        // case.
        default:
            return _failedTexts.connection;
    }
}

void StartLoadingPageElementsContainer::ShowFailedTextOf(loaders::LoadStatus status) {
    if (!_failedText) {
        return;
    }
    auto* localization = _failedText->GetComponent<localization::TextLocalization>();
    const auto& texts = FailedTextsOf(status);
    if (localization == nullptr || texts.empty()) {
        return;  // a template without per-status texts keeps its one caption
    }
    // The new texts must be set first, because the next call puts the current language's text on
    // screen.
    localization->SetLocales(texts);
    localization->SetTextToActualLanguage();
}

void StartLoadingPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    if (_restartButton) {
        // The page's click callback holds a pointer to that page, so it must not stay on the
        // button.
        _restartButton->RemoveAllListeners();
    }
}

}  // namespace pages::start_loading
