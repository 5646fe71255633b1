#include "pages/open_mod/open_mod_page_elements_container.h"

#include <utility>

namespace pages::open_mod {

OpenModPageElementsContainer::OpenModPageElementsContainer(Elements elements)
    : _backButton(elements.backButton),
      _reloadButton(elements.reloadButton),
      _openAddonButton(elements.openAddonButton),
      _rateUsButton(elements.rateUsButton),
      _loadingBarSlider(elements.loadingBarSlider),
      _loadingBarPercentsText(elements.loadingBarPercentsText),
      _resultText(elements.resultText),
      _cancelButton(elements.cancelButton),
      _itemNameText(elements.itemNameText),
      _progressText(elements.progressText),
      _sizeOfLocalizedText(std::move(elements.sizeOfLocalizedText)),
      _sizeOfKilobytesText(std::move(elements.sizeOfKilobytesText)),
      _waitLocalizedText(std::move(elements.waitLocalizedText)),
      _successLoadingLocalizedText(std::move(elements.successLoadingLocalizedText)),
      _unsuccessLoadingLocalizedText(std::move(elements.unsuccessLoadingLocalizedText)),
      _messages(std::move(elements.messageBoxLocalizedMessages)) {}

void OpenModPageElementsContainer::Awake() {
    PooledElementsContainer::Awake();
    // The slider is required and dereferenced unchecked, while a missing percent label just leaves
    // _percentsText empty.
    _loadingBar.emplace(*_loadingBarSlider);
    if (engine::ui::Text* percents = _loadingBarPercentsText.Get()) {
        _percentsText.emplace(*percents);
    }
}

void OpenModPageElementsContainer::ToBaseState() {
    PooledElementsContainer::ToBaseState();
    for (auto* button : {_backButton.Get(), _reloadButton.Get(), _openAddonButton.Get(),
                         _rateUsButton.Get(), _cancelButton.Get()}) {
        if (button != nullptr) {
            button->RemoveAllListeners();
        }
    }
    if (auto* cancel = _cancelButton.Get()) {
        cancel->Object().SetActive(false);
    }
    if (auto* reload = _reloadButton.Get()) {
        reload->Object().SetActive(true);
    }
    for (auto* line : {_itemNameText.Get(), _progressText.Get()}) {
        if (line != nullptr) {
            line->ClearLocales();
        }
    }
    _loadingBar->SetLoadingBarProgres(0);
    if (_percentsText) {
        _percentsText->SetLoadingBarProgres(0);
    }
}

}  // namespace pages::open_mod
