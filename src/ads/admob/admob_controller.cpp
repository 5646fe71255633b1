/*
 * Sets up the network's settings, keys and ad adapters and keeps the personalisation choice in
 * step with the stored settings. Construction only reads that choice; loading starts with
 * Initialize. The banner, interstitial and rewarded adapters keep a reference to this controller
 * and call GetBuildedRequest for each load, so a changed choice reaches the network with the next
 * request, not with ads already loaded.
 */
#include "ads/admob/admob_controller.h"

#include <utility>

#include "ads/admob/banner_ad.h"
#include "ads/admob/inter_ad.h"
#include "ads/admob/video_ad.h"
#include "ads/native/native_ad_controller.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/storage/stored_settings.h"

namespace ads::admob {

// The production keys come from the member _parameters because the argument has been moved from;
// this relies on _parameters being declared before _keys. Both must be ready before the adapters
// below, which read Keys() while being built.
AdmobController::AdmobController(AdmobSettingsParameters parameters, bool isTest)
    : BaseAdController(AdsMediator::Admob),
      _parameters(std::move(parameters)),
      _keys(isTest ? AdmobKeys::TestAdmobKeys() : _parameters.AdmobKeys()) {
    _bannerAd = std::make_unique<admob::BannerAd>(*this);
    _interAd = std::make_unique<admob::InterAd>(*this);
    _videoAd = std::make_unique<admob::VideoAd>(*this);
    _nativeAdController = std::make_unique<native::NativeAdController>(*this);
    auto& stored = platform::storage::StoredSettings::Instance();
    if (stored.HasKey(IsAdmobNpaKey)) {
        // Only "0" allows personalised ads; another stored text counts as a refusal.
        _isPersonalizeAds = stored.GetString(IsAdmobNpaKey) == "0";
    } else {
        _isPersonalizeAds = true;
    }
}

AdmobController::~AdmobController() = default;

void AdmobController::SetIsPersonalizeAds(bool isPersonalizeAds) {
    BaseAdController::SetIsPersonalizeAds(isPersonalizeAds);
    // Runs after the base has set the flag, because IsAdmobNpa() derives the stored text from it:
    // false gives "1".
    StoreChoice(IsAdmobNpaKey, IsAdmobNpa());
}

bool AdmobController::NeedShowConsentPage() const {
    return _parameters.IsEnabled() &&
           !platform::storage::StoredSettings::Instance().HasKey(IsAdmobNpaKey);
}

std::string AdmobController::IsAdmobNpa() const {
    return IsPersonalizeAds() ? "0" : "1";
}

void AdmobController::Initialize() {
    if (!_parameters.IsEnabled()) {
        return;
    }
    platform::ads_sdk::AdmobMobileAds::Initialize([](const auto&) {});
    _bannerAd->LoadAd();
    _interAd->LoadAd();
    _videoAd->LoadAd();
    _nativeAdController->LoadAd(4);
}

platform::ads_sdk::AdmobAdRequest AdmobController::GetBuildedRequest() const {
    platform::ads_sdk::AdmobAdRequest request;
    request.AddExtra("npa", IsAdmobNpa());
    return request;
}

}  // namespace ads::admob
