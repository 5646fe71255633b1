#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui_simple_page.h"
#include "catalogue/addon_page_data.h"
#include "catalogue/addon_text_fill.h"
#include "catalogue/reward_ad_type.h"
#include "engine/core/cancellation_source.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "localization/language_id.h"
#include "localization/localized_string.h"
#include "pages/addon_page/addon_page_elements_container.h"
#include "widgets/i_pool.h"
#include "widgets/pool_slot.h"

namespace pages::addon_page {

// One catalogue item: its screenshot gallery, its description with native ads between the
// pieces, the game versions it supports (in a message box) and the download button, which first
// shows an ad (an interstitial, or a rewarded video after a yes/no question, as the item's
// RewardAdType says) and then opens the open-mod page. Everything is fetched through the item's
// loaders when the page opens and cancelled when it is disposed.
//
// Made with std::make_shared: the page's detached steps keep it alive until they end, and each
// step touches the container only while the page is not disposed.
//
// The screenshots download side by side and are read (decoded, then uploaded on the frame
// thread) one after another, so that no frame pays for several large pictures.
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

    // Each prefix followed by the versions text.
    static std::vector<localization::LocalizedString> GetLocalizedVersions(
        const std::string& versions);

    // Raises OnDispose, cancels every download and read the page started, frees the container.
    void Dispose() override;

private:
    std::shared_ptr<AddonPage> Self();

    engine::core::Task<> LoadAndSetAddonTextFill(std::shared_ptr<AddonPage> self);
    engine::core::Task<> SetAddonTextFillFromFile(std::shared_ptr<AddonPage> self);
    void LoadImages(catalogue::AddonPageData& addonPageData);
    engine::core::Task<> LoadAndSetImage(std::shared_ptr<AddonPage> self, int32_t index);
    engine::core::Task<> SetImageFromFile(std::shared_ptr<AddonPage> self, int32_t index);
    static void LogUnreadableFile(const std::string& what, const loaders::IFileLoader& loader,
                                  std::exception_ptr failure);
    void SetRewardButtonAction(catalogue::RewardAdType rewardAdType);
    void SupportedVersionsButtonClick();
    void ShowDialogueBoxWithVideoAdQuestion();
    void ShowInterAdWithRewardAction();
    void ShowVideoAdWithRewardAction();
    void StartLoadingAddonAndOpenModPage();

    AddonPageElementsContainer* _elementsContainer;
    catalogue::AddonPageData* _addonPageData = nullptr;
    std::optional<catalogue::AddonTextFill> _addonTextFill;
    std::optional<engine::core::CancellationSource> _addonTextFillSetterToken;
    // One per screenshot being read from its file; kept by id so each step removes its own.
    std::map<uint64_t, engine::core::CancellationSource> _imageGetterTokens;
    uint64_t _lastImageGetterId = 0;
    // The screenshot read that the next one waits for (the reads take turns).
    engine::core::Task<> _lastImageRead;
};

}  // namespace pages::addon_page
