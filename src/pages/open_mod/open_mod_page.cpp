/*
 * Runs the page that follows one file's download and then hands the file to the system. Button
 * clicks become page events, whose handlers leave the page, start or cancel the load, open the
 * file or ask for a rating. SetAddonLoader ties the page to a loader, whose start, progress and
 * end events drive the texts, the bar and the buttons. The widgets live in a container borrowed
 * from the pool for the page's life, so Dispose has to cut the ties to the loader before giving it
 * back.
 */
#include "pages/open_mod/open_mod_page.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "effects/in_app_review.h"
#include "pages/open_mod/addon_opener.h"

namespace pages::open_mod {

using loaders::LoadStatus;

OpenModPage::OpenModPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("OpenModPage has no pool: the scene set-up creates it first.");
    }
    // Borrowed, not owned: Dispose returns it with SetFree.
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);

    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    _elementsContainer->ReloadButton().AddListener([this] { OnReloadButtonClick.Raise(); });
    _elementsContainer->OpenAddonButton().AddListener([this] { OnOpenAddonButtonClick.Raise(); });
    _elementsContainer->RateUsButton().AddListener([this] { OnRateUsButtonClick.Raise(); });
    // The container may have no cancel button, so each use of it is checked.
    if (engine::ui::Button* cancel = _elementsContainer->CancelButton()) {
        cancel->AddListener([this] { OnCancelButtonClick.Raise(); });
    }

    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    OnOpenAddonButtonClick.Subscribe([this] { OpenAddon(); });
    // Clicks can come before SetAddonLoader has been called; without a loader, reload, cancel and
    // open do nothing.
    OnReloadButtonClick.Subscribe([this] {
        if (_addonLoader != nullptr) {
            // Not awaited: the page follows the load through the loader's events.
            auto reload = _addonLoader->Load();
        }
    });
    OnRateUsButtonClick.Subscribe([] { effects::InAppReview::RateUs(); });
    OnCancelButtonClick.Subscribe([this] {
        if (_addonLoader != nullptr) {
            _addonLoader->Cancel();
        }
    });
}

void OpenModPage::SetItem(std::vector<localization::LocalizedString> name,
                          std::optional<uint64_t> size) {
    // Only stored here: the size appears the next time a progress line is written, so it should be
    // set before the load starts. Without a size that line is just a percent.
    _itemSize = size;
    if (localization::TextLocalization* line = _elementsContainer->ItemNameText()) {
        line->SetLocales(name);
        line->SetTextToActualLanguage();
    }
}

// For example "{received} of {total} MB" with 42 percent, 20'000'000 bytes and a unit of 1e6 gives
// "42 %   8.4 of 20.0 MB".
std::string OpenModPage::SizeLine(const std::string& format, int32_t percents, uint64_t size,
                                  double unitBytes) {
    auto units = [unitBytes](double bytes) {
        // Roomy enough for the largest 64-bit size in kilobytes, which takes 19 characters and the
        // terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", bytes / unitBytes);
        return std::string(text);
    };
    std::string line = format;
    auto put = [&line](std::string_view name, const std::string& value) {
        // Replaces the first occurrence only; a translation that lacks the placeholder stays as it
        // is.
        const size_t at = line.find(name);
        if (at != std::string::npos) {
            line.replace(at, name.size(), value);
        }
    };
    // The received part follows the percent the loader reports, so both always agree.
    put("{received}", units(static_cast<double>(size) * percents / 100.0));
    put("{total}", units(static_cast<double>(size)));
    return std::to_string(percents) + " %   " + line;
}

void OpenModPage::ShowProgressLine(int32_t percents) {
    localization::TextLocalization* line = _elementsContainer->ProgressText();
    if (line == nullptr) {
        return;
    }
    std::vector<localization::LocalizedString> texts;
    if (_itemSize && *_itemSize > 0) {
        // A small file in megabytes would read "0.0 of 0.0 MB".
        const bool isSmall = *_itemSize < 1'000'000;
        // 450'000 bytes count in thousands and read "450.0"; exactly 1'000'000 already counts in
        // millions and reads "1.0".
        const double unitBytes = isSmall ? 1e3 : 1e6;
        for (const auto& format : isSmall ? _elementsContainer->SizeOfKilobytesText()
                                          : _elementsContainer->SizeOfLocalizedText()) {
            texts.emplace_back(format.Language,
                               SizeLine(format.Item, percents, *_itemSize, unitBytes));
        }
    }
    // Reached when the size is unknown or zero, or when the container has no formats for the unit.
    if (texts.empty()) {
        texts.emplace_back(localization::LanguageId::English, std::to_string(percents) + " %");
    }
    line->SetLocales(texts);
    line->SetTextToActualLanguage();
}

void OpenModPage::ShowLoadingButtons(bool isLoading) {
    // Cancel and reload take turns, one active at a time. Without a cancel button the reload
    // button is left alone, so it stays usable during a load.
    if (engine::ui::Button* cancel = _elementsContainer->CancelButton()) {
        cancel->Object().SetActive(isLoading);
        _elementsContainer->ReloadButton().Object().SetActive(!isLoading);
    }
}

// Neither starts the new loader nor cancels the old one; it only changes whose events the page
// follows. The loader must not be null, as it is used at once.
void OpenModPage::SetAddonLoader(std::shared_ptr<loaders::IFileLoader> held) {
    // Has to run before the member is replaced, since the subscriptions can only be removed from
    // the loader that holds them.
    StopFollowingLoader();
    _addonLoader = std::move(held);
    loaders::IFileLoader& addonLoader = *_addonLoader;
    _onLoadingStart = addonLoader.OnLoadingStart.Subscribe([this] { OnLoadingStart(); });
    _onProgressUpdate = addonLoader.OnProgressUpdate.Subscribe(
        [this](int32_t percents) { OnLoadingProgressUpdate(percents); });
    _onLoadEnd =
        addonLoader.OnLoadEnd.Subscribe([this](LoadStatus status) { OnLoadingEnd(status); });
}

void OpenModPage::ShowResultText(const OpenModPageElementsContainer::Texts& texts) {
    localization::TextLocalization& resultText = _elementsContainer->ResultText();
    resultText.SetLocales(texts);
    resultText.SetTextToActualLanguage();
}

void OpenModPage::OnLoadingStart() {
    ShowResultText(_elementsContainer->WaitLocalizedText());
    _elementsContainer->OpenAddonButton().SetIsInteractable(false);
    _elementsContainer->LoadingBar().SetLoadingBarProgres(0);
    // Without this reset, a 100 left from an earlier attempt would make OnLoadingEnd treat a new,
    // cut transfer as one that arrived whole.
    _shownPercents = 0;
    ShowProgressLine(0);
    ShowLoadingButtons(true);
}

// Puts the page in its finished state directly, with no loader event and no message box.
void OpenModPage::ShowLoaded() {
    ShowResultText(_elementsContainer->SuccessLoadingLocalizedText());
    _elementsContainer->OpenAddonButton().SetIsInteractable(true);
    _elementsContainer->LoadingBar().SetLoadingBarProgres(100);
    ShowProgressLine(100);
    ShowLoadingButtons(false);
}

void OpenModPage::OnLoadingProgressUpdate(int32_t percents) {
    _elementsContainer->LoadingBar().SetLoadingBarProgres(percents);
    // Kept for OnLoadingEnd, which reads from it how far the transfer got.
    _shownPercents = percents;
    ShowProgressLine(percents);
}

void OpenModPage::OnLoadingEnd(LoadStatus addonLoadResult) {
    if (addonLoadResult == LoadStatus::Success) {
        ShowResultText(_elementsContainer->SuccessLoadingLocalizedText());
        _elementsContainer->OpenAddonButton().SetIsInteractable(true);
        ShowProgressLine(100);
    } else {
        // The open button is not touched here: OnLoadingStart disabled it, and only a success
        // enables it again.
        ShowResultText(_elementsContainer->UnsuccessLoadingLocalizedText());
        // A percent of a transfer that did not finish would say more than is true.
        if (localization::TextLocalization* line = _elementsContainer->ProgressText()) {
            line->ClearLocales();
        }
    }
    ShowLoadingButtons(false);
    // A failed load leaves the bar where the transfer stopped: a cut or cancelled item keeps what
    // arrived for the next attempt. A body that arrived whole and was still refused (damaged,
    // or not put in place) was thrown away, so its bar empties: a full bar means the file.
    const bool isThrownAway =
        addonLoadResult == LoadStatus::DamagedDownload || _shownPercents >= 100;
    // Success is tested first because it, too, can end with 100 shown. A connection error at 42
    // leaves the bar at 42, NoAccess after 100 empties it, and DamagedDownload empties it at
    // whatever percent.
    if (addonLoadResult == LoadStatus::Success) {
        _elementsContainer->LoadingBar().SetLoadingBarProgres(100);
    } else if (isThrownAway) {
        _elementsContainer->LoadingBar().SetLoadingBarProgres(0);
    }
    // Comes last because it can throw for a status without a box; by then the page already shows
    // the outcome.
    ShowNativeMessageBox(addonLoadResult);
}

void OpenModPage::ShowNativeMessageBox(LoadStatus result) {
    NativeMessageBoxLocalizedMessages& messages = _elementsContainer->MessageBoxLocalizedMessages();
    // Each handled status returns from its case, so only those without a box reach the throw
    // below. With no default, a compiler can warn when a new status is not listed.
    switch (result) {
        case LoadStatus::Success:
        case LoadStatus::Cancel:
            return;
        case LoadStatus::DiskFull:
            messages.DiskIsFullMessageBox().Show();
            return;
        case LoadStatus::NoAccess:
            messages.NoAccsesMessageBox().Show();
            return;
        case LoadStatus::InternalError:
            messages.InternalErrorMessageBox().Show();
            return;
        case LoadStatus::ConnectionError:
            messages.ConnectionErrorMessageBox().Show();
            return;
        case LoadStatus::UnknownError:
            messages.UnknownErrorMessageBox().Show();
            return;
        case LoadStatus::DamagedDownload:
            messages.DamagedDownloadMessageBox().Show();
            return;
        case LoadStatus::InProgress:
        case LoadStatus::DamagedData:  // the catalogue index's, never a file loader's
            break;
    }
    throw std::out_of_range("result: no message box for LoadStatus " +
                            std::string(loaders::ToString(result)));
}

void OpenModPage::OpenAddon() {
    if (_addonLoader == nullptr) {
        return;
    }
    NativeMessageBoxLocalizedMessages& messages = _elementsContainer->MessageBoxLocalizedMessages();
    // The path is optional and is passed on as it is; by the opener's contract a missing path
    // counts as Deleted, the same as a missing file.
    OpenAddonResult result = AddonOpener::OpenAddon(_addonLoader->PathToLoadedFile());
    switch (result) {
        case OpenAddonResult::Success:
            return;
        case OpenAddonResult::Deleted:
            messages.FileDeletedOrMovedMessageBox().Show();
            return;
        case OpenAddonResult::NotInstalled:
            messages.MineNotInstallMessageBox().Show();
            return;
        case OpenAddonResult::Unknown:
            messages.UnknownErrorMessageBox().Show();
            return;
    }
    // Reached only by a value outside the four listed results.
    throw std::out_of_range("result: no message box for OpenAddonResult " +
                            std::string(ToString(result)));
}

void OpenModPage::StopFollowingLoader() {
    // There is nothing to remove the first time a loader is set, or when a page is disposed
    // without one.
    if (_addonLoader == nullptr) {
        return;
    }
    _addonLoader->OnLoadingStart.Remove(_onLoadingStart);
    _addonLoader->OnProgressUpdate.Remove(_onProgressUpdate);
    _addonLoader->OnLoadEnd.Remove(_onLoadEnd);
}

void OpenModPage::Dispose() {
    // A second call must not free the container again, since by then the pool may have lent it to
    // another page.
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    if (_addonLoader != nullptr) {
        // Cancelled while the page is still subscribed and holds its container, so an end event
        // raised during this call still finds its widgets.
        _addonLoader->Cancel();
    }
    // Must come before SetFree: the handlers capture this page, and a later event would otherwise
    // write into a container that is back in the pool.
    StopFollowingLoader();
    _elementsContainer->SetFree();
}

}  // namespace pages::open_mod
