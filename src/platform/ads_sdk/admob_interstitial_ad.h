#pragma once

#include <memory>
#include <string>

#include "platform/ads_sdk/admob_full_screen_ad.h"

namespace platform::ads_sdk {

// An interstitial of the first network: a full-screen house ad with a close button.
class AdmobInterstitialAd : public AdmobFullScreenAd {
public:
    static std::shared_ptr<AdmobInterstitialAd> Create(std::string unitId);

protected:
    explicit AdmobInterstitialAd(std::string unitId);
    void OnViewOpened(FullScreenAdView&) override {}
};

}  // namespace platform::ads_sdk
