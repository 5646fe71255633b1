#include "pages/addon_page/addon_page.h"

#include <exception>
#include <stdexcept>

#include "ads/ads_controller.h"
#include "ads/ads_result.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_completion_source.h"
#include "loaders/loader_extensions.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/message_box/message_box.h"
#include "pages/open_mod/open_mod_page.h"

namespace pages::addon_page {

using engine::core::CancellationSource;
using engine::core::OperationCanceledError;
using engine::core::Task;

AddonPage::AddonPage(app::PageStack& mainPageStack) : UISimplePage(mainPageStack) {
    if (Pool == nullptr) {
        throw std::logic_error("AddonPage has no pool: the scene set-up creates it first.");
    }
    _elementsContainer = &Pool->GetFree();
    InitializeProperties(*_elementsContainer);

    _elementsContainer->BackButton().AddListener([this] { OnBackButtonClick.Raise(); });
    _elementsContainer->RewardButton().AddListener([this] { OnRewardButtonClick.Raise(); });
    _elementsContainer->SupportedVersionsButton().AddListener(
        [this] { OnSupportedVersionsButtonClick.Raise(); });

    OnBackButtonClick.Subscribe([this] { OnEscape(); });
    OnSupportedVersionsButtonClick.Subscribe([this] { SupportedVersionsButtonClick(); });
}

std::shared_ptr<AddonPage> AddonPage::Self() {
    return std::static_pointer_cast<AddonPage>(shared_from_this());
}

void AddonPage::SetData(catalogue::AddonPageData& addonPageData) {
    _addonPageData = &addonPageData;
    _addonTextFillLoader = addonPageData.AddonTextFillLoader();
    _imageLoaders.clear();
    for (int32_t index = 0; index < addonPageData.ImagesCount(); ++index) {
        _imageLoaders.push_back(addonPageData.ImageLoader(index));
    }
    // Not awaited: the step ends on its own, and quietly when the page is closed.
    auto description = LoadAndSetAddonTextFill(Self());
    LoadImages(addonPageData);
    SetRewardButtonAction(addonPageData.RewardAdType());
}

// ---- description ----

Task<> AddonPage::LoadAndSetAddonTextFill(std::shared_ptr<AddonPage> self) {
    // Held by the step too: the page lets go of its own when it is closed.
    std::shared_ptr<loaders::IFileLoader> held = _addonTextFillLoader;
    loaders::IFileLoader& loader = *held;
    // Also while a cached file is read: the container must not show the last item's state.
    _elementsContainer->DescriptionLoadingElement().Object().SetActive(true);
    _elementsContainer->SupportedVersionsButton().Object().SetActive(false);
    if (!loader.IsLoaded()) {
        auto load = loaders::LoaderExtensions::LoadOrJoin(loader, [this] { return !IsDisposed(); });
        co_await load;
        if (IsDisposed()) {
            co_return;
        }
    }
    if (loader.IsLoaded()) {
        auto read = SetAddonTextFillFromFile(self);
        co_await read;
    }
}

Task<> AddonPage::SetAddonTextFillFromFile(std::shared_ptr<AddonPage> /*self*/) {
    std::shared_ptr<loaders::IFileLoader> held = _addonTextFillLoader;
    _addonTextFillSetterToken.emplace();
    CancellationSource source = *_addonTextFillSetterToken;
    std::exception_ptr failure;
    try {
        auto read = _addonPageData->GetAddonTextFill(source.Token());
        catalogue::AddonTextFill textFill = co_await read;
        source.Token().ThrowIfCancellationRequested();
        if (!IsDisposed()) {
            _addonTextFill = std::move(textFill);
            _elementsContainer->DescriptionLoadingElement().Object().SetActive(false);
            _elementsContainer->SetDescription(_addonTextFill->Description);
            _elementsContainer->SupportedVersionsButton().Object().SetActive(
                _addonTextFill->IsVersionsExist());
        }
    } catch (const OperationCanceledError&) {
        // The page was closed.
    } catch (...) {
        failure = std::current_exception();
    }
    source.Dispose();
    _addonTextFillSetterToken.reset();
    if (failure) {
        // Nobody awaits this step: without the entry a broken file would be a silent spinner.
        LogUnreadableFile("description", held.get(), failure);
        std::rethrow_exception(failure);
    }
}

// ---- screenshots ----

void AddonPage::LoadImages(catalogue::AddonPageData& addonPageData) {
    const int32_t count = addonPageData.ImagesCount();
    _elementsContainer->SetImageCount(count);
    for (int32_t index = 0; index < count; ++index) {
        // Not awaited; a screenshot that cannot be read keeps its spinner, unreported.
        auto image = LoadAndSetImage(Self(), index);
    }
}

Task<> AddonPage::LoadAndSetImage(std::shared_ptr<AddonPage> self, int32_t index) {
    std::shared_ptr<loaders::IFileLoader> held = _imageLoaders[static_cast<size_t>(index)];
    if (!_addonPageData->IsImageLoaded(index)) {
        _elementsContainer->Images()[static_cast<size_t>(index)]->SetLoadingState();
        auto load = loaders::LoaderExtensions::LoadOrJoin(*held, [this] { return !IsDisposed(); });
        co_await load;
        if (IsDisposed()) {
            co_return;
        }
    }
    if (_addonPageData->IsImageLoaded(index)) {
        auto read = SetImageFromFile(self, index);
        co_await read;
    }
}

// One read at a time: the frame thread uploads each decoded picture (about 20 ms for a
// 1920 × 1080 one), and eight reads finishing together made one frame of 140 ms or more. The
// downloads still run side by side; only the reads wait for their turn.
Task<> AddonPage::SetImageFromFile(std::shared_ptr<AddonPage> /*self*/, int32_t index) {
    std::shared_ptr<loaders::IFileLoader> held = _imageLoaders[static_cast<size_t>(index)];
    const uint64_t id = ++_lastImageGetterId;
    CancellationSource source;
    _imageGetterTokens.emplace(id, source);
    engine::core::Task<> previousRead = _lastImageRead;
    engine::core::TaskCompletionSource<> thisRead;
    _lastImageRead = thisRead.Task();
    std::exception_ptr failure;
    try {
        if (previousRead.IsValid()) {
            co_await previousRead;
        }
        source.Token().ThrowIfCancellationRequested();
        auto read = _addonPageData->GetImage(index, source.Token());
        engine::render::SpritePtr sprite = co_await read;
        if (!IsDisposed()) {
            _elementsContainer->Images()[static_cast<size_t>(index)]->SetSprite(sprite);
        }
    } catch (const OperationCanceledError&) {
        // The page was closed.
    } catch (...) {
        failure = std::current_exception();
    }
    _imageGetterTokens.erase(id);
    source.Dispose();
    thisRead.SetResult();
    if (failure) {
        LogUnreadableFile("screenshot " + std::to_string(index), held.get(), failure);
        std::rethrow_exception(failure);
    }
}

// An error entry, not a report: the item's file is broken, not the app.
void AddonPage::LogUnreadableFile(const std::string& what, const loaders::IFileLoader* loader,
                                  std::exception_ptr failure) {
    const bool hasPath = loader != nullptr && loader->PathToLoadedFile().has_value();
    engine::core::Log::Error(
        "Addon page: the " + what + " " +
        (hasPath ? loader->PathToLoadedFile()->string() : std::string("(no file)")) +
        " cannot be shown: " + engine::core::Log::Describe(failure));
}

// ---- download button ----

void AddonPage::SetRewardButtonAction(catalogue::RewardAdType rewardAdType) {
    switch (rewardAdType) {
        case catalogue::RewardAdType::RewardAd:
            OnRewardButtonClick.Subscribe([this] { ShowDialogueBoxWithVideoAdQuestion(); });
            return;
        case catalogue::RewardAdType::InterAd:
            OnRewardButtonClick.Subscribe([this] { ShowInterAdWithRewardAction(); });
            return;
    }
    throw std::invalid_argument("Unknown RewardAdType");
}

void AddonPage::ShowDialogueBoxWithVideoAdQuestion() {
    auto box = std::make_shared<dialogue_box::DialogueBox>(LocalPageStack());
    box->OnYesButtonClick.Subscribe([this] { ShowVideoAdWithRewardAction(); });
    box->Text().SetLocales(_elementsContainer->WatchRewardAdTextLocalizations());
    box->Text().SetTextToActualLanguage();
    LocalPageStack().ShowPageLast(box);
}

namespace {

// Whatever the ad's outcome, the download goes on, unless the page has been closed meanwhile.
ads::AdsResultAction OpenModPageAfterAd(std::weak_ptr<AddonPage> page, void (AddonPage::*start)()) {
    return [page = std::move(page), start](ads::AdsResult) {
        std::shared_ptr<AddonPage> alive = page.lock();
        if (alive && !alive->IsDisposed()) {
            ((*alive).*start)();
        }
    };
}

}  // namespace

void AddonPage::ShowInterAdWithRewardAction() {
    ads::AdsResultAction action =
        OpenModPageAfterAd(Self(), &AddonPage::StartLoadingAddonAndOpenModPage);
    ads::AdsController* controller = ads::AdsController::Instance();
    if (controller == nullptr) {
        action(ads::AdsResult::NotReady);  // a scene without ads
        return;
    }
    controller->ShowInterAd(std::move(action));
}

void AddonPage::ShowVideoAdWithRewardAction() {
    ads::AdsResultAction action =
        OpenModPageAfterAd(Self(), &AddonPage::StartLoadingAddonAndOpenModPage);
    ads::AdsController* controller = ads::AdsController::Instance();
    if (controller == nullptr) {
        action(ads::AdsResult::NotReady);
        return;
    }
    controller->ShowVideoAd(std::move(action));
}

void AddonPage::StartLoadingAddonAndOpenModPage() {
    std::shared_ptr<loaders::IFileLoader> addonLoader = _addonPageData->AddonLoader();
    auto page = std::make_shared<open_mod::OpenModPage>(MainStack());
    // The open-mod page holds the loader while it follows the download.
    page->SetAddonLoader(addonLoader);
    MainStack().ShowPageLast(page);
    // Not awaited: the open-mod page follows the load through the loader's events.
    auto load = addonLoader->Load();
}

// ---- supported versions ----

std::vector<localization::LocalizedString> AddonPage::GetLocalizedVersions(
    const std::string& versions) {
    std::vector<localization::LocalizedString> texts;
    texts.reserve(SupportedVersionsPrefixes.size());
    for (const auto& [language, prefix] : SupportedVersionsPrefixes) {
        texts.emplace_back(language, std::string(prefix) + versions);
    }
    return texts;
}

void AddonPage::SupportedVersionsButtonClick() {
    if (!_addonTextFill) {
        return;  // the description is not known yet (the button is hidden until it is)
    }
    auto box = std::make_shared<message_box::MessageBox>(LocalPageStack());
    box->Text().SetLocales(GetLocalizedVersions(_addonTextFill->Versions.value_or("")));
    box->Text().SetTextToActualLanguage();
    LocalPageStack().ShowPageLast(box);
}

// ---- closing ----

void AddonPage::Dispose() {
    if (IsDisposed()) {
        return;
    }
    UISimplePage::Dispose();
    if (_addonPageData != nullptr) {
        if (_addonTextFillLoader) {
            _addonTextFillLoader->Cancel();
        }
        if (_addonTextFillSetterToken) {
            // A copy: the read may end inside Cancel and drop the stored source.
            CancellationSource reading = *_addonTextFillSetterToken;
            reading.Cancel();
        }
        _addonPageData->CancelAllImageLoading();
        // A cancelled read may end at once and take its source out of the map.
        std::map<uint64_t, CancellationSource> sources = _imageGetterTokens;
        for (auto& [id, source] : sources) {
            source.Cancel();
        }
        // The steps still running hold their own until they end.
        _addonTextFillLoader.reset();
        _imageLoaders.clear();
    }
    _elementsContainer->SetFree();
}

}  // namespace pages::addon_page
