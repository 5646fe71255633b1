#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/ui_simple_page.h"
#include "catalogue/addon_page_data.h"
#include "catalogue/addon_text_fill.h"
#include "catalogue/reward_ad_type.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/event_subscription.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "engine/render/decoded_image.h"
#include "localization/language_id.h"
#include "localization/localized_string.h"
#include "pages/addon_page/addon_page_elements_container.h"
#include "pages/screenshot_viewer/screenshot_viewer.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::addon_page {

// One catalogue item: its screenshot gallery, its description with native ads between the
// pieces, the game versions it supports (in a message box) and the download button, which first
// shows an ad (an interstitial, or a rewarded video after a yes/no question, as the item's
// RewardAdType says) and then opens the open-mod page. Everything is fetched through the item's
// loaders when the page opens and cancelled when it is disposed.
//
// Made with std::make_shared. The page's detached steps hold it weakly (Weak<AddonPage>()): after
// each wait a step goes on only while the page is still there, and touches the container only
// while the page is not disposed.
//
// The gallery shows at most MaxScreenshots screenshots. They are fetched as the gallery nears
// them: the shown one and the ScreenshotLoadRadius on either side; one that the gallery leaves
// farther than ScreenshotKeepRadius behind gives its picture back (its view shows the loading
// state again and reads the cached file when the gallery comes back). Each picture is decoded
// no larger than ScreenshotPixelsPerShownPixel times the pixels its view takes on screen. So
// what a page holds does not grow with what its catalogue entry names. The screenshots near the
// gallery download side by side and are read (decoded, then uploaded on the frame thread) one
// after another, so that no frame pays for several large pictures.
//
// While a description read from the cache is under way the spinner shows and the versions
// button is hidden, exactly as while it downloads; a tap on the versions button before the
// description is known does nothing.
class AddonPage : public app::UISimplePage {
public:
    // Set by AddonPagePool when it is created.
    static inline widgets::PoolSlot<AddonPageElementsContainer> Pool;

    // The caption put before the versions text, per language, in this order.
    static constexpr std::array<std::pair<localization::LanguageId, std::string_view>, 8>
        SupportedVersionsPrefixes{{
            {localization::LanguageId::English, "Supported versions: "},
            {localization::LanguageId::Russian, "Поддерживаемые версии: "},
            {localization::LanguageId::French, "Versions prises en charge: "},
            {localization::LanguageId::German, "Unterstützte Versionen: "},
            {localization::LanguageId::Indonesian, "Versi yang didukung: "},
            {localization::LanguageId::Portuguese, "Versões suportadas: "},
            {localization::LanguageId::Polish, "Obsługiwane wersje: "},
            {localization::LanguageId::Spanish, "Versiones soportadas: "},
        }};

    static constexpr int32_t MaxScreenshots = 32;
    static constexpr int32_t ScreenshotLoadRadius = 2;
    static constexpr int32_t ScreenshotKeepRadius = 3;
    static constexpr float ScreenshotPixelsPerShownPixel = 2;

    explicit AddonPage(app::PageStack& mainPageStack);

    engine::core::Event<> OnBackButtonClick;
    engine::core::Event<> OnRewardButtonClick;
    engine::core::Event<> OnSupportedVersionsButtonClick;

    // Once, right after construction: starts the description and the screenshots and sets the
    // download button's flow. std::invalid_argument "Unknown RewardAdType" for a type that is
    // neither.
    void SetData(catalogue::AddonPageData& addonPageData);

    catalogue::AddonPageData* AddonPageData() const { return _addonPageData; }
    // The description once read.
    const std::optional<catalogue::AddonTextFill>& AddonTextFill() const { return _addonTextFill; }
    AddonPageElementsContainer& ElementsContainer() const { return *_elementsContainer; }
    // Keyboard focus starts here: the download button.
    engine::ui::Selectable* MainAction() const override {
        return &_elementsContainer->RewardButton();
    }
    // The screenshot full screen on the page's local stack (a tap on a screenshot does it); the
    // gallery follows the viewer's picture.
    void OpenScreenshotViewer(int32_t index);
    // The open viewer (on the local stack), or null.
    std::shared_ptr<screenshot_viewer::ScreenshotViewer> Viewer() const;

    // Each prefix followed by the versions text.
    static std::vector<localization::LocalizedString> GetLocalizedVersions(
        const std::string& versions);

    // Raises OnDispose, cancels every download and read the page started, frees the container.
    void Dispose() override;

private:
    using Self = engine::core::ObjectRef<AddonPage>;

    engine::core::Task<> LoadAndSetAddonTextFill(Self self);
    engine::core::Task<> SetAddonTextFillFromFile(Self self);
    void ShowDescriptionLoading();
    void ShowDescriptionRetry(std::function<void()> retry);
    // The header shows the item's name once read (the page's own title until then).
    engine::core::Task<> LoadAndSetAddonName(Self self);
    engine::core::Task<> SetAddonNameFromFile(Self self);
    void LoadImages(catalogue::AddonPageData& addonPageData);
    // An item without screenshots shows its preview picture in the gallery instead.
    engine::core::Task<> LoadAndSetPreviewInGallery(Self self);
    engine::core::Task<> SetPreviewInGalleryFromFile(Self self);
    // Starts the screenshots near `shown` and lets go of those far from it.
    void FollowGallery(int32_t shown);
    engine::core::Task<> LoadAndSetImage(Self self, int32_t index);
    // How a view shows its loading state and its retry (a tap on it runs the given step).
    struct RetryView {
        std::function<void()> showLoading;
        std::function<void(std::function<void()> retry)> showRetry;
        // A gallery picture's: its spinner and its retry picture.
        static RetryView Of(widgets::ImageControllerWithLoadingElement* view);
    };
    // Loads and reads one file shown by a view; a try that failed, a load that ended failing or
    // a file that could not be read shows the view's retry (a tap skips the loader's pause, or
    // runs `again`).
    engine::core::Task<> LoadOrRetry(Self self, RetryView view,
                                     std::shared_ptr<loaders::IFileLoader> held,
                                     std::function<engine::core::Task<>()> read,
                                     std::function<void()> again);
    engine::core::Task<> SetImageFromFile(Self self, int32_t index);
    engine::render::PictureBounds ScreenshotBounds(int32_t index) const;
    static void LogUnreadableFile(const std::string& what, const loaders::IFileLoader& loader,
                                  std::exception_ptr failure);
    void SetRewardButtonAction(catalogue::RewardAdType rewardAdType);
    void SupportedVersionsButtonClick();
    // The download button's first step: with the file not in the cache, asks whether the
    // content server answers before any ad; without an answer it shows the connection box and
    // nothing else. A tap while the question is out does nothing.
    void AfterServerAnswers(void (AddonPage::*next)());
    engine::core::Task<> ProbeServerThen(Self self, std::string url, void (AddonPage::*next)());
    void ShowDialogueBoxWithVideoAdQuestion();
    void ShowWatchWholeVideoMessage();
    void ShowInterAdWithRewardAction();
    void ShowVideoAdWithRewardAction();
    void StartLoadingAddonAndOpenModPage();
    // The item's file is here and current: the open-mod page at once in its success state.
    bool OpenDownloadedFile();
    void ShowDownloadState();

    AddonPageElementsContainer* _elementsContainer;
    catalogue::AddonPageData* _addonPageData = nullptr;
    // The item's loaders this page shows, held from SetData until the page is closed.
    std::shared_ptr<loaders::IFileLoader> _addonTextFillLoader;
    std::shared_ptr<loaders::IFileLoader> _addonNameLoader;
    std::shared_ptr<loaders::IFileLoader> _previewLoader;
    std::vector<std::shared_ptr<loaders::IFileLoader>> _imageLoaders;
    std::optional<catalogue::AddonTextFill> _addonTextFill;
    std::optional<engine::core::CancellationSource> _addonTextFillSetterSource;
    engine::core::CancellationSource _nameSource;
    // One per screenshot being read from its file; kept by id so each step removes its own.
    std::map<uint64_t, engine::core::CancellationSource> _imageGetterTokens;
    uint64_t _lastImageGetterId = 0;
    // The screenshot read that the next one waits for (the reads take turns).
    engine::core::Task<> _lastImageRead;

    enum class ScreenshotState : uint8_t { Idle, Started, Shown };
    // One per screenshot view: Started from the moment its step runs until its picture shows.
    std::vector<ScreenshotState> _screenshotStates;
    engine::core::EventSubscription _galleryFollowing;
    std::weak_ptr<screenshot_viewer::ScreenshotViewer> _viewer;
    bool _isProbingServer = false;
    engine::core::EventSubscription _recordsFollowing;
};

// The page's pool and creator, added beside its container template by the scene set-up.
using AddonPagePool = app::PagePool<AddonPageElementsContainer, &AddonPage::Pool>;
using AddonPageCreator = app::BaseCreator<AddonPageElementsContainer>;

}  // namespace pages::addon_page
