#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/admob/admob_keys.h"
#include "ads/admob/admob_settings_parameters.h"
#include "ads/base_ad_controller.h"
#include "platform/ads_sdk/admob_ad_request.h"

namespace ads::native {
class NativeAdController;
}

namespace ads::admob {

class BannerAd;
class InterAd;
class VideoAd;

// The first network: the user's personalisation choice (stored as "IsAdmobNpa"), the start of
// its SDK, the ad requests, and its banner, interstitial, rewarded and native adapters.
class AdmobController : public BaseAdController {
public:
    static constexpr std::string_view IsAdmobNpaKey = "IsAdmobNpa";

    // Reads the stored choice (no event, no write); requests no ad yet.
    AdmobController(AdmobSettingsParameters parameters, bool isTest);
    ~AdmobController() override;

    // Also stores "0" or "1" under IsAdmobNpaKey; requests built afterwards carry it.
    void SetIsPersonalizeAds(bool isPersonalizeAds) override;
    // Enabled and nothing stored under IsAdmobNpaKey.
    bool NeedShowConsentPage() const override;
    // "0" when personalised ads are allowed, "1" when not.
    std::string IsAdmobNpa() const;

    const AdmobSettingsParameters& Parameters() const { return _parameters; }
    // The sample identifiers in test mode, else the production ones.
    const admob::AdmobKeys& Keys() const { return _keys; }
    admob::BannerAd& BannerAd() { return *_bannerAd; }
    admob::InterAd& InterAd() { return *_interAd; }
    admob::VideoAd& VideoAd() { return *_videoAd; }
    native::NativeAdController& NativeAdController() { return *_nativeAdController; }

    // Starts the SDK and the first loads: banner, interstitial, rewarded, four native ads.
    // Nothing when the network is disabled.
    void Initialize();
    // A new request with the "npa" extra.
    platform::ads_sdk::AdmobAdRequest GetBuildedRequest() const;

private:
    AdmobSettingsParameters _parameters;
    admob::AdmobKeys _keys;
    std::unique_ptr<admob::BannerAd> _bannerAd;
    std::unique_ptr<admob::InterAd> _interAd;
    std::unique_ptr<admob::VideoAd> _videoAd;
    std::unique_ptr<native::NativeAdController> _nativeAdController;
};

}  // namespace ads::admob
