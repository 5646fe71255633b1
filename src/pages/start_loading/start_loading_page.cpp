/*
 * Turns the loader's events into what the start page shows. A start event brings up the loading
 * text, progress events move the bar, and an end event other than Success brings up the failure
 * text and the restart button. A restart click raises the page's own event, whose handler calls
 * Load again, and the loader's events then drive the page through the same path.
 */
#include "pages/start_loading/start_loading_page.h"

#include <stdexcept>

namespace pages::start_loading {

StartLoadingPage::StartLoadingPage(app::PageStack& mainPageStack,
                                   std::shared_ptr<loaders::ILoader> linksLoader)
    : UISimplePage(mainPageStack), _linksLoader(std::move(linksLoader)) {
    if (Pool == nullptr) {
        throw std::logic_error("StartLoadingPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);
    _elementsContainer->RestartButton().AddListener([this] { OnRestartButtonClick.Raise(); });
    // The handles are kept because Dispose needs them to remove exactly these subscriptions from
    // the shared loader.
    _onLoadingStart =
        _linksLoader->OnLoadingStart.Subscribe([this] { SetActiveElementsOnLoadingStart(); });
    _onProgressUpdate = _linksLoader->OnProgressUpdate.Subscribe([this](int32_t percentage) {
        _elementsContainer->LoadingBar().UpdateLoadingBar(percentage);
    });
    _onLoadEnd = _linksLoader->OnLoadEnd.Subscribe(
        [this](loaders::LoadStatus status) { SetActiveElementsOnLoadingEnd(status); });
    // This event belongs to the page, so its subscription needs no handle.
    OnRestartButtonClick.Subscribe([this] {
        // Not awaited: the page follows the load through the loader's events.
        auto restarted = _linksLoader->Load();
    });
}

// Also undoes the failure state left by an earlier attempt.
void StartLoadingPage::SetActiveElementsOnLoadingStart() {
    _elementsContainer->LoadingText().SetActive(true);
    _elementsContainer->FailedText().SetActive(false);
    _elementsContainer->RestartButton().Object().SetActive(false);
}

void StartLoadingPage::SetActiveElementsOnLoadingEnd(loaders::LoadStatus status) {
    _elementsContainer->LoadingText().SetActive(false);
    if (status != loaders::LoadStatus::Success) {
        // The text is chosen before the caption is activated, so the caption does not appear with
        // an earlier failure's words.
        _elementsContainer->ShowFailedTextOf(status);
        _elementsContainer->FailedText().SetActive(true);
        _elementsContainer->RestartButton().Object().SetActive(true);
    }
}

void StartLoadingPage::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    // The loader outlives the page (the start road keeps it): it must not call a gone page.
    _linksLoader->OnLoadingStart.Remove(_onLoadingStart);
    _linksLoader->OnProgressUpdate.Remove(_onProgressUpdate);
    _linksLoader->OnLoadEnd.Remove(_onLoadEnd);
    // Freed after the loader's handlers are removed, since they use the container.
    _elementsContainer->SetFree();
}

}  // namespace pages::start_loading
