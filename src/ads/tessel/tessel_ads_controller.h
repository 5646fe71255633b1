#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/base_ad_controller.h"
#include "ads/tessel/tessel_ads_setting_parameters.h"
#include "engine/core/event.h"
#include "platform/ads_sdk/i_tessel_initialization_listener.h"

namespace ads::tessel {

class BannerAd;
class InterAd;
class VideoAd;

// The second network: the user's consent (stored as "IsTesselAdsConsent" and sent to the SDK as
// "gdpr" and "privacy" metadata), the SDK's start, and its banner, interstitial and rewarded
// adapters, which load once the SDK has started. Everything runs on the frame thread: the SDK
// calls back there itself.
class TesselAdsController : public BaseAdController,
                            public platform::ads_sdk::ITesselInitializationListener {
public:
    static constexpr std::string_view IsTesselAdsConsentKey = "IsTesselAdsConsent";

    // Reads the stored choice (no event, no write) and sends it as metadata before the SDK
    // starts.
    TesselAdsController(TesselAdsSettingParameters parameters, bool isTest);
    ~TesselAdsController() override;

    // Also stores "true" or "false" and sends the metadata again.
    void SetIsPersonalizeAds(bool isPersonalizeAds) override;
    bool NeedShowConsentPage() const override;

    const TesselAdsSettingParameters& Parameters() const { return _parameters; }
    tessel::BannerAd& BannerAd() { return *_bannerAd; }
    tessel::InterAd& InterAd() { return *_interAd; }
    tessel::VideoAd& VideoAd() { return *_videoAd; }
    // Raised after the SDK started and the first loads were requested.
    engine::core::Event<>& OnInitializeComplete() { return _onInitializeComplete; }

    // Starts the SDK when the network is enabled.
    void StartLoadingAds();
    // Sends "consent" = "true"/"false" in category "gdpr", then in category "privacy".
    static void ChangeMetaDataPersonalizeAds(bool isPersonalizeAds);

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::ads_sdk::TesselInitializationError error,
                                const std::string& message) override;

private:
    TesselAdsSettingParameters _parameters;
    bool _isTestAd;
    std::unique_ptr<tessel::BannerAd> _bannerAd;
    std::unique_ptr<tessel::InterAd> _interAd;
    std::unique_ptr<tessel::VideoAd> _videoAd;
    engine::core::Event<> _onInitializeComplete;
    // What the SDK holds (weakly) as the listener; it lets go of it first.
    std::shared_ptr<TesselAdsController> _self{this, [](TesselAdsController*) {}};
};

}  // namespace ads::tessel
