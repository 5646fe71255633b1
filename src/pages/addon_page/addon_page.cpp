#include "pages/addon_page/addon_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "ads/ads_controller.h"
#include "ads/ads_result.h"
#include "app/page_texts.h"
#include "catalogue/bucket_data.h"
#include "catalogue/item_records.h"
#include "engine/core/event_subscription.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_completion_source.h"
#include "engine/ui/canvas.h"
#include "loaders/loader_extensions.h"
#include "loaders/server_probe.h"
#include "pages/dialogue_box/dialogue_box.h"
#include "pages/message_box/message_box.h"
#include "pages/open_mod/native_message_box.h"
#include "pages/open_mod/open_mod_page.h"
#include "widgets/sprite_loader.h"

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

void AddonPage::SetData(catalogue::AddonPageData& addonPageData) {
    _addonPageData = &addonPageData;
    _addonTextFillLoader = addonPageData.AddonTextFillLoader();
    _addonNameLoader = addonPageData.AddonNameLoader();
    _imageLoaders.clear();
    // Only the screenshots the gallery can show get a loader.
    const int32_t shown = std::min(addonPageData.ImagesCount(), MaxScreenshots);
    for (int32_t index = 0; index < shown; ++index) {
        _imageLoaders.push_back(addonPageData.ImageLoader(index));
    }
    // Not awaited: the step ends on its own, and quietly when the page is closed.
    auto description = LoadAndSetAddonTextFill(Weak<AddonPage>());
    auto name = LoadAndSetAddonName(Weak<AddonPage>());
    LoadImages(addonPageData);
    SetRewardButtonAction(addonPageData.RewardAdType());
    _elementsContainer->Badge().Follow(&addonPageData.Keys());
    _elementsContainer->Favourite().Follow(&addonPageData.Keys());
    _recordsFollowing = catalogue::ItemRecords::Instance().OnChanged.SubscribeScoped(
        [this] { ShowDownloadState(); });
    ShowDownloadState();
}

void AddonPage::ShowDownloadState() {
    if (!IsDisposed() && _addonPageData != nullptr) {
        _elementsContainer->ShowDownloadState(
            catalogue::ItemRecords::Instance().StateOf(_addonPageData->Keys()));
    }
}

// ---- description ----

// Each step below asks `self` after every wait: the page may be gone meanwhile (its stack let
// it go), and then it touches nothing of it. The item's loaders outlive the page.
// A description that could not be fetched or read shows a retry line in the spinner's place: a
// tap skips the restart loader's pause, or loads it again after a load that ended failing.
Task<> AddonPage::LoadAndSetAddonTextFill(Self self) {
    // Held by the step too: the page lets go of its own when it is closed.
    std::shared_ptr<loaders::IFileLoader> held = _addonTextFillLoader;
    // Also while a cached file is read: the container must not show the last item's state.
    ShowDescriptionLoading();
    _elementsContainer->SupportedVersionsButton().Object().SetActive(false);
    RetryView view;
    view.showLoading = [self] { self->ShowDescriptionLoading(); };
    view.showRetry = [self](std::function<void()> retry) {
        self->ShowDescriptionRetry(std::move(retry));
    };
    auto step = LoadOrRetry(
        self, std::move(view), held, [self] { return self->SetAddonTextFillFromFile(self); },
        [self] { auto again = self->LoadAndSetAddonTextFill(self); });
    co_await step;
}

void AddonPage::ShowDescriptionLoading() {
    _elementsContainer->DescriptionRetryButton().Object().SetActive(false);
    _elementsContainer->DescriptionLoadingElement().Object().SetActive(true);
}

void AddonPage::ShowDescriptionRetry(std::function<void()> retry) {
    _elementsContainer->DescriptionLoadingElement().Object().SetActive(false);
    engine::ui::Button& button = _elementsContainer->DescriptionRetryButton();
    button.RemoveAllListeners();
    button.AddListener([this, retry = std::move(retry)] {
        // A copy: the retry may show the retry line again, which replaces this listener.
        std::function<void()> again = retry;
        ShowDescriptionLoading();
        again();
    });
    button.Object().SetActive(true);
}

Task<> AddonPage::SetAddonTextFillFromFile(Self self) {
    std::shared_ptr<loaders::IFileLoader> held = _addonTextFillLoader;
    loaders::IFileLoader& loader = *held;
    _addonTextFillSetterSource.emplace();
    CancellationSource source = *_addonTextFillSetterSource;
    std::exception_ptr failure;
    try {
        auto read = _addonPageData->GetAddonTextFill(source.Token());
        catalogue::AddonTextFill textFill = co_await read;
        source.Token().ThrowIfCancellationRequested();
        if (self && !IsDisposed()) {
            _addonTextFill = std::move(textFill);
            _elementsContainer->DescriptionLoadingElement().Object().SetActive(false);
            _elementsContainer->DescriptionRetryButton().Object().SetActive(false);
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
    if (self) {
        _addonTextFillSetterSource.reset();
    }
    if (failure) {
        // Nobody awaits this step: without the entry a broken file would be a silent spinner.
        LogUnreadableFile("description", loader, failure);
        std::rethrow_exception(failure);
    }
}

// ---- name ----

Task<> AddonPage::LoadAndSetAddonName(Self self) {
    // Held by the step too: the page lets go of its own when it is closed.
    std::shared_ptr<loaders::IFileLoader> held = _addonNameLoader;
    auto step = loaders::LoaderExtensions::LoadOrJoinThenRead(
        *held, [self] { return self && !self->IsDisposed(); }, {},
        [self] { return self->SetAddonNameFromFile(self); });
    co_await step;
}

Task<> AddonPage::SetAddonNameFromFile(Self self) {
    std::shared_ptr<loaders::IFileLoader> held = _addonNameLoader;
    CancellationSource source = _nameSource;
    std::exception_ptr failure;
    try {
        auto read = _addonPageData->GetAddonName(source.Token());
        catalogue::AddonName name = co_await read;
        source.Token().ThrowIfCancellationRequested();
        if (self && !self->IsDisposed() && !name.Name.empty()) {
            _elementsContainer->SetTitle(name.Name);
        }
    } catch (const OperationCanceledError&) {
        // The page was closed.
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The page keeps its own title.
        LogUnreadableFile("name", *held, failure);
    }
}

// ---- screenshots ----

void AddonPage::LoadImages(catalogue::AddonPageData& addonPageData) {
    if (addonPageData.ImagesCount() == 0 && addonPageData.Keys().PreviewImageKey) {
        _elementsContainer->SetImageCount(1);
        _screenshotStates.clear();
        _previewLoader = addonPageData.PreviewImageLoader();
        auto preview = LoadAndSetPreviewInGallery(Weak<AddonPage>());
        return;
    }
    const int32_t count = std::min(addonPageData.ImagesCount(), MaxScreenshots);
    _elementsContainer->SetImageCount(count);
    _screenshotStates.assign(static_cast<size_t>(count), ScreenshotState::Idle);
    widgets::FixedScrollRect& gallery = _elementsContainer->ImagesScrollRect();
    _galleryFollowing = gallery.OnNowChildChanged.SubscribeScoped(
        [this](int shown) { FollowGallery(static_cast<int32_t>(shown)); });
    for (int32_t i = 0; i < count; ++i) {
        auto* view = _elementsContainer->Images()[static_cast<size_t>(i)];
        if (auto* button = view->GetComponent<engine::ui::Button>()) {
            button->AddListener([this, i] { OpenScreenshotViewer(i); });
        }
    }
    FollowGallery(gallery.NowChild());
}

std::shared_ptr<screenshot_viewer::ScreenshotViewer> AddonPage::Viewer() const {
    std::shared_ptr<screenshot_viewer::ScreenshotViewer> viewer = _viewer.lock();
    return viewer != nullptr && viewer->IsInStack() ? viewer : nullptr;
}

void AddonPage::OpenScreenshotViewer(int32_t index) {
    if (IsDisposed() || Viewer() != nullptr || index < 0 ||
        index >= static_cast<int32_t>(_screenshotStates.size())) {
        return;
    }
    Self weak = Weak<AddonPage>();
    screenshot_viewer::ScreenshotViewerSource source;
    source.count = static_cast<int32_t>(_screenshotStates.size());
    source.preview = [weak](int32_t i) -> engine::render::SpritePtr {
        AddonPage* page = weak.Get();
        if (!page || page->IsDisposed() ||
            page->_screenshotStates[static_cast<size_t>(i)] != ScreenshotState::Shown) {
            return nullptr;
        }
        auto* image = page->_elementsContainer->Images()[static_cast<size_t>(i)]
                          ->GetComponent<engine::ui::Image>();
        return image != nullptr ? image->Sprite() : nullptr;
    };
    source.file = [weak](int32_t i) -> std::optional<std::filesystem::path> {
        AddonPage* page = weak.Get();
        if (!page || page->IsDisposed()) {
            return std::nullopt;
        }
        loaders::IFileLoader& loader = *page->_imageLoaders[static_cast<size_t>(i)];
        return loader.IsLoaded() ? loader.PathToLoadedFile() : std::nullopt;
    };
    auto viewer = std::make_shared<screenshot_viewer::ScreenshotViewer>(LocalPageStack());
    viewer->OnShownChanged.Subscribe([weak](int32_t shown) {
        AddonPage* page = weak.Get();
        if (page && !page->IsDisposed()) {
            page->_elementsContainer->ImagesScrollRect().SetChild(static_cast<int>(shown));
        }
    });
    viewer->SetSource(std::move(source), index);
    _viewer = viewer;
    LocalPageStack().ShowPageLast(viewer);
}

void AddonPage::FollowGallery(int32_t shown) {
    if (IsDisposed()) {
        return;
    }
    for (size_t i = 0; i < _screenshotStates.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        const int32_t distance = std::abs(index - shown);
        ScreenshotState& state = _screenshotStates[i];
        if (distance <= ScreenshotLoadRadius && state == ScreenshotState::Idle) {
            state = ScreenshotState::Started;
            // Not awaited; a screenshot that cannot be read keeps its spinner, unreported.
            auto image = LoadAndSetImage(Weak<AddonPage>(), index);
        } else if (distance > ScreenshotKeepRadius && state == ScreenshotState::Shown) {
            state = ScreenshotState::Idle;
            _elementsContainer->Images()[i]->SetLoadingState();
        }
    }
}

// A screenshot that could not be fetched or read shows the retry picture: a tap skips the
// restart loader's pause, or loads it again after a load that ended failing.
Task<> AddonPage::LoadAndSetImage(Self self, int32_t index) {
    widgets::ImageControllerWithLoadingElement* view =
        _elementsContainer->Images()[static_cast<size_t>(index)];
    // Held by the step too: the page lets go of its own when it is closed.
    std::shared_ptr<loaders::IFileLoader> held = _imageLoaders[static_cast<size_t>(index)];
    auto step = LoadOrRetry(
        self, RetryView::Of(view), held,
        [self, index] { return self->SetImageFromFile(self, index); },
        [self, index] { auto again = self->LoadAndSetImage(self, index); });
    co_await step;
}

AddonPage::RetryView AddonPage::RetryView::Of(widgets::ImageControllerWithLoadingElement* view) {
    RetryView shown;
    shown.showLoading = [view] { view->SetLoadingState(); };
    shown.showRetry = [view](std::function<void()> retry) {
        view->SetRetryState(std::move(retry));
    };
    return shown;
}

Task<> AddonPage::LoadOrRetry(Self self, RetryView view, std::shared_ptr<loaders::IFileLoader> held,
                              std::function<Task<>()> read, std::function<void()> again) {
    auto isStillWanted = [self] { return self && !self->IsDisposed(); };
    engine::core::EventSubscription failedTry = held->OnAttemptFailed.SubscribeScoped(
        [isStillWanted, showRetry = view.showRetry, held](loaders::LoadStatus) {
            if (isStillWanted()) {
                showRetry([weak = std::weak_ptr(held)] {
                    // The button does not keep the loader: a card may be recycled meanwhile.
                    if (std::shared_ptr<loaders::IFileLoader> loader = weak.lock()) {
                        loader->RetryNow();
                    }
                });
            }
        });
    bool isFailed = false;
    try {
        auto step = loaders::LoaderExtensions::LoadOrJoinThenRead(
            *held, isStillWanted, view.showLoading, std::move(read));
        co_await step;
    } catch (...) {
        isFailed = true;  // the read has logged it
    }
    failedTry.Reset();
    if (isStillWanted() && (isFailed || !held->IsLoaded())) {
        view.showRetry(std::move(again));
    }
}

// Twice the pixels the view takes on screen, so that the picture stays sharp on a larger
// window, and no more.
engine::render::PictureBounds AddonPage::ScreenshotBounds(int32_t index) const {
    const widgets::ImageControllerWithLoadingElement& view =
        *_elementsContainer->Images()[static_cast<size_t>(index)];
    engine::ui::Canvas* canvas = engine::ui::Canvas::Of(view.Object());
    const float pixelsPerUnit =
        (canvas != nullptr && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1) *
        ScreenshotPixelsPerShownPixel;
    return {static_cast<int>(std::ceil(view.neededWidth * pixelsPerUnit)),
            static_cast<int>(std::ceil(view.neededHeight * pixelsPerUnit))};
}

// One read at a time: the frame thread uploads each decoded picture (about 20 ms for a
// 1920 × 1080 one), and eight reads finishing together made one frame of 140 ms or more. The
// downloads still run side by side; only the reads wait for their turn.
Task<> AddonPage::SetImageFromFile(Self self, int32_t index) {
    std::shared_ptr<loaders::IFileLoader> held = _imageLoaders[static_cast<size_t>(index)];
    loaders::IFileLoader& loader = *held;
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
        if (!self) {
            throw OperationCanceledError();  // the page is gone: its turn passes on at once
        }
        // As the record's GetImage reads it, but shrunk to the view, and a file that cannot be
        // decoded is dropped from the cache so that the next opening fetches it again.
        const std::optional<std::filesystem::path>& path = loader.PathToLoadedFile();
        if (!path) {
            throw std::logic_error("The screenshot " + std::to_string(index) +
                                   " is not loaded yet: run its loader first");
        }
        widgets::SpriteLoadOptions options;
        options.bounds = ScreenshotBounds(index);
        options.isDroppedWhenUndecodable = true;
        auto read = widgets::SpriteLoader::LoadSpriteFromFile(*path, source.Token(), options);
        engine::render::SpritePtr sprite = co_await read;
        const size_t at = static_cast<size_t>(index);
        if (!self || IsDisposed()) {
            // The page is gone, or its container went back to its pool.
        } else if (std::abs(index - _elementsContainer->ImagesScrollRect().NowChild()) <=
                   ScreenshotKeepRadius) {
            _elementsContainer->Images()[at]->SetSprite(sprite);
            _screenshotStates[at] = ScreenshotState::Shown;
            if (std::shared_ptr<screenshot_viewer::ScreenshotViewer> viewer = Viewer()) {
                viewer->Refresh(index);
            }
        } else {
            // The gallery moved away meanwhile: the picture would only be let go again.
            _screenshotStates[at] = ScreenshotState::Idle;
        }
    } catch (const OperationCanceledError&) {
        // The page was closed.
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        _imageGetterTokens.erase(id);
    }
    source.Dispose();
    thisRead.SetResult();
    if (failure) {
        LogUnreadableFile("screenshot " + std::to_string(index), loader, failure);
        std::rethrow_exception(failure);
    }
}

Task<> AddonPage::LoadAndSetPreviewInGallery(Self self) {
    widgets::ImageControllerWithLoadingElement* view = _elementsContainer->Images()[0];
    // Held by the step too: the page lets go of its own when it is closed.
    std::shared_ptr<loaders::IFileLoader> held = _previewLoader;
    auto step = LoadOrRetry(
        self, RetryView::Of(view), held, [self] { return self->SetPreviewInGalleryFromFile(self); },
        [self] { auto again = self->LoadAndSetPreviewInGallery(self); });
    co_await step;
}

Task<> AddonPage::SetPreviewInGalleryFromFile(Self self) {
    const uint64_t id = ++_lastImageGetterId;
    CancellationSource source;
    _imageGetterTokens.emplace(id, source);
    std::shared_ptr<loaders::IFileLoader> held = _previewLoader;
    loaders::IFileLoader& loader = *held;
    std::exception_ptr failure;
    try {
        const std::optional<std::filesystem::path>& path = loader.PathToLoadedFile();
        if (!path) {
            throw std::logic_error("The preview picture is not loaded yet: run its loader first");
        }
        widgets::SpriteLoadOptions options;
        options.bounds = ScreenshotBounds(0);
        options.isDroppedWhenUndecodable = true;
        auto read = widgets::SpriteLoader::LoadSpriteFromFile(*path, source.Token(), options);
        engine::render::SpritePtr sprite = co_await read;
        if (!self) {
            co_return;
        }
        if (!IsDisposed()) {
            _elementsContainer->Images()[0]->SetSprite(sprite);
        }
    } catch (const OperationCanceledError&) {
        // The page was closed.
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    _imageGetterTokens.erase(id);
    source.Dispose();
    if (failure) {
        LogUnreadableFile("preview", loader, failure);
        std::rethrow_exception(failure);
    }
}

// An error entry, not a report: the item's file is broken, not the app.
void AddonPage::LogUnreadableFile(const std::string& what, const loaders::IFileLoader& loader,
                                  std::exception_ptr failure) {
    const bool hasPath = loader.PathToLoadedFile().has_value();
    engine::core::Log::Error(
        "Addon page: the " + what + " " +
        (hasPath ? loader.PathToLoadedFile()->string() : std::string("(no file)")) +
        " cannot be shown: " + engine::core::Log::Describe(failure));
}

// ---- download button ----

void AddonPage::SetRewardButtonAction(catalogue::RewardAdType rewardAdType) {
    switch (rewardAdType) {
        case catalogue::RewardAdType::RewardAd:
            OnRewardButtonClick.Subscribe(
                [this] { AfterServerAnswers(&AddonPage::ShowDialogueBoxWithVideoAdQuestion); });
            return;
        case catalogue::RewardAdType::InterAd:
            OnRewardButtonClick.Subscribe(
                [this] { AfterServerAnswers(&AddonPage::ShowInterAdWithRewardAction); });
            return;
    }
    throw std::invalid_argument("Unknown RewardAdType");
}

void AddonPage::AfterServerAnswers(void (AddonPage::*next)()) {
    if (_isProbingServer || OpenDownloadedFile()) {
        return;
    }
    std::shared_ptr<loaders::IFileLoader> addon = _addonPageData->AddonLoader();
    std::optional<std::string_view> key = _addonPageData->Keys().AddonKey;
    std::string url;
    try {
        if (key && !addon->IsLoaded() && !addon->IsLoading()) {
            url = catalogue::BucketData::Location().baseUrl() + "/" + std::string(*key);
        }
    } catch (const std::exception& error) {
        // The download itself will fail and say why.
        engine::core::Log::Exception(error);
    }
    if (url.empty()) {
        (this->*next)();
        return;
    }
    _isProbingServer = true;
    // Not awaited: the step ends by itself, also when the page closes meanwhile.
    auto probe = ProbeServerThen(Weak<AddonPage>(), std::move(url), next);
}

engine::core::Task<> AddonPage::ProbeServerThen(Self self, std::string url,
                                                void (AddonPage::*next)()) {
    auto ask = loaders::ServerProbe::Answers(std::move(url));
    const bool isAnswering = co_await ask;
    if (!self || IsDisposed()) {
        co_return;
    }
    _isProbingServer = false;
    if (isAnswering) {
        (this->*next)();
        co_return;
    }
    open_mod::NativeMessageBox(app::PageTexts::Packaged("open_mod").Texts("ConnectionErrorMessage"))
        .Show();
}

void AddonPage::ShowWatchWholeVideoMessage() {
    auto box = std::make_shared<message_box::MessageBox>(LocalPageStack());
    box->Text().SetLocales(_elementsContainer->WatchWholeVideoTextLocalizations());
    box->Text().SetTextToActualLanguage();
    LocalPageStack().ShowPageLast(box);
}

void AddonPage::ShowDialogueBoxWithVideoAdQuestion() {
    auto box = std::make_shared<dialogue_box::DialogueBox>(LocalPageStack());
    box->OnYesButtonClick.Subscribe([this] { ShowVideoAdWithRewardAction(); });
    box->Text().SetLocales(_elementsContainer->WatchRewardAdTextLocalizations());
    box->Text().SetTextToActualLanguage();
    LocalPageStack().ShowPageLast(box);
}

namespace {

// Whatever the ad's outcome (a rewarded video closed early aside), the download goes on, unless
// the page has been closed meanwhile.
ads::AdsResultAction OpenModPageAfterAd(engine::core::ObjectRef<AddonPage> page,
                                        void (AddonPage::*start)()) {
    return [page = std::move(page), start](ads::AdsResult) {
        if (page && !page->IsDisposed()) {
            ((*page).*start)();
        }
    };
}

}  // namespace

void AddonPage::ShowInterAdWithRewardAction() {
    ads::AdsResultAction action =
        OpenModPageAfterAd(Weak<AddonPage>(), &AddonPage::StartLoadingAddonAndOpenModPage);
    ads::AdsController* controller = ads::AdsController::Instance();
    if (controller == nullptr) {
        action(ads::AdsResult::NotReady);  // a scene without ads
        return;
    }
    controller->ShowInterAd(std::move(action));
}

void AddonPage::ShowVideoAdWithRewardAction() {
    ads::AdsResultAction download =
        OpenModPageAfterAd(Weak<AddonPage>(), &AddonPage::StartLoadingAddonAndOpenModPage);
    // A video closed before its reward downloads nothing; the page says so.
    ads::AdsResultAction action = [page = Weak<AddonPage>(), download](ads::AdsResult result) {
        if (result != ads::AdsResult::ClosedEarly) {
            download(result);
        } else if (page && !page->IsDisposed()) {
            page->ShowWatchWholeVideoMessage();
        }
    };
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
    const catalogue::IndexEntry& entry = _addonPageData->Keys().Optional;
    std::vector<localization::LocalizedString> name;
    for (const catalogue::IndexName& item : entry.Names) {
        name.emplace_back(item.Language, std::string(item.Item));
    }
    page->SetItem(std::move(name), entry.AddonSize);
    // The open-mod page holds the loader while it follows the download.
    page->SetAddonLoader(addonLoader);
    MainStack().ShowPageLast(page);
    // Not awaited: the open-mod page follows the load through the loader's events.
    auto load = addonLoader->Load();
}

bool AddonPage::OpenDownloadedFile() {
    if (catalogue::ItemRecords::Instance().StateOf(_addonPageData->Keys()) !=
        catalogue::DownloadState::Downloaded) {
        return false;
    }
    std::shared_ptr<loaders::IFileLoader> addonLoader = _addonPageData->AddonLoader();
    if (!addonLoader->IsLoaded() || addonLoader->IsLoading()) {
        return false;  // the loader does not take the file as current: fetch it as usual
    }
    auto page = std::make_shared<open_mod::OpenModPage>(MainStack());
    const catalogue::IndexEntry& entry = _addonPageData->Keys().Optional;
    std::vector<localization::LocalizedString> name;
    for (const catalogue::IndexName& item : entry.Names) {
        name.emplace_back(item.Language, std::string(item.Item));
    }
    page->SetItem(std::move(name), entry.AddonSize);
    page->SetAddonLoader(addonLoader);
    page->ShowLoaded();
    MainStack().ShowPageLast(page);
    return true;
}

// ---- supported versions ----

namespace {

// "1.20 - 1.21" keeps its two versions on one line: the spaces around a range's dash become
// no-break spaces.
std::string JoinRanges(std::string versions) {
    static constexpr std::string_view kNoBreakSpace = "\u00A0";
    for (std::string_view dash : {"-", "\u2013"}) {
        const std::string spaced = " " + std::string(dash) + " ";
        const std::string joined =
            std::string(kNoBreakSpace) + std::string(dash) + std::string(kNoBreakSpace);
        for (size_t at = versions.find(spaced); at != std::string::npos;
             at = versions.find(spaced, at + joined.size())) {
            versions.replace(at, spaced.size(), joined);
        }
    }
    return versions;
}

}  // namespace

std::vector<localization::LocalizedString> AddonPage::GetLocalizedVersions(
    const std::string& versions) {
    const std::string joined = JoinRanges(versions);
    std::vector<localization::LocalizedString> texts;
    texts.reserve(SupportedVersionsPrefixes.size());
    for (const auto& [language, prefix] : SupportedVersionsPrefixes) {
        texts.emplace_back(language, std::string(prefix) + joined);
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
    _galleryFollowing.Reset();
    _recordsFollowing.Reset();
    _nameSource.Cancel();
    if (_addonPageData != nullptr) {
        if (_addonTextFillLoader) {
            _addonTextFillLoader->Cancel();
        }
        if (_addonTextFillSetterSource) {
            // A copy: the read may end inside Cancel and drop the stored source.
            CancellationSource reading = *_addonTextFillSetterSource;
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
        _addonNameLoader.reset();
        _previewLoader.reset();
        _imageLoaders.clear();
    }
    _elementsContainer->SetFree();
}

}  // namespace pages::addon_page
