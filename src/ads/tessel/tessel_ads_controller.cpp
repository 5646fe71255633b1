/*
 * Ties the user's consent choice and three ad adapters to the start of one ad SDK. The constructor
 * turns the stored choice into metadata and builds the adapters, and StartLoadingAds starts the
 * SDK with this object as its listener. The success callback then requests the first loads, while
 * a failed start is only logged.
 */
#include "ads/tessel/tessel_ads_controller.h"

#include <utility>

#include "ads/tessel/banner_ad.h"
#include "ads/tessel/inter_ad.h"
#include "ads/tessel/video_ad.h"
#include "engine/core/log.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "platform/ads_sdk/tessel_meta_data.h"
#include "platform/storage/stored_settings.h"

namespace ads::tessel {

using platform::ads_sdk::TesselAdvertisement;

TesselAdsController::TesselAdsController(TesselAdsSettingParameters parameters, bool isTest)
    : BaseAdController(AdsMediator::TesselAds),
      _parameters(std::move(parameters)),
      _isTestAd(isTest) {
    auto& stored = platform::storage::StoredSettings::Instance();
    // A missing key gives true, and so does a stored "true"; other text, such as "false" or
    // "True", gives false.
    _isPersonalizeAds =
        !stored.HasKey(IsTesselAdsConsentKey) || stored.GetString(IsTesselAdsConsentKey) == "true";
    ChangeMetaDataPersonalizeAds(_isPersonalizeAds);
    _bannerAd = std::make_unique<tessel::BannerAd>(*this);
    _interAd = std::make_unique<tessel::InterAd>(*this);
    _videoAd = std::make_unique<tessel::VideoAd>(*this);
}

// Defined here because the header only forward-declares the adapters, and unique_ptr needs their
// complete types to delete them.
TesselAdsController::~TesselAdsController() = default;

void TesselAdsController::SetIsPersonalizeAds(bool isPersonalizeAds) {
    BaseAdController::SetIsPersonalizeAds(isPersonalizeAds);
    StoreChoice(IsTesselAdsConsentKey, isPersonalizeAds ? "true" : "false");
    ChangeMetaDataPersonalizeAds(isPersonalizeAds);
}

// Only the key's presence counts, so a stored "false" is an answer too and the page is not needed
// again.
bool TesselAdsController::NeedShowConsentPage() const {
    return _parameters.IsEnabled() &&
           !platform::storage::StoredSettings::Instance().HasKey(IsTesselAdsConsentKey);
}

void TesselAdsController::StartLoadingAds() {
    if (!_parameters.IsEnabled()) {
        return;
    }
    // The deleter of _self does nothing, so passing it on gives the SDK no ownership of this
    // object.
    TesselAdvertisement::Initialize(_parameters.GameId(), _isTestAd, _self);
}

void TesselAdsController::ChangeMetaDataPersonalizeAds(bool isPersonalizeAds) {
    std::string value = isPersonalizeAds ? "true" : "false";
    platform::ads_sdk::TesselMetaData gdpr("gdpr");
    gdpr.Set("consent", value);
    TesselAdvertisement::SetMetaData(gdpr);
    platform::ads_sdk::TesselMetaData privacy("privacy");
    privacy.Set("consent", value);
    TesselAdvertisement::SetMetaData(privacy);
}

void TesselAdsController::OnInitializationComplete() {
    _bannerAd->LoadAd();
    _interAd->LoadAd();
    _videoAd->LoadAd();
    _onInitializeComplete.Raise();
}

void TesselAdsController::OnInitializationFailed(platform::ads_sdk::TesselInitializationError error,
                                                 const std::string& message) {
    engine::core::Log::Error("Tessel Ads Initialization Failed: " +
                             std::string(platform::ads_sdk::ToString(error)) + " - " + message);
}

}  // namespace ads::tessel
