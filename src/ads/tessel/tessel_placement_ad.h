#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/i_ads.h"
#include "platform/ads_sdk/i_tessel_load_listener.h"
#include "platform/ads_sdk/i_tessel_show_listener.h"

namespace ads::tessel {

class TesselAdsController;

// What the second network's interstitial and rewarded adapters share: one placement, loaded
// with this adapter as load listener and shown with it as show listener. Each reported result
// goes to the caller at once (the SDK calls back on the frame thread) and is followed by the
// next load.
class TesselPlacementAd : public IAds,
                          public platform::ads_sdk::ITesselLoadListener,
                          public platform::ads_sdk::ITesselShowListener {
public:
    bool IsLoaded() const override { return _isAdLoaded; }
    void ShowAd(AdsResultAction resultAction) override;
    // Nothing while the SDK has not started.
    void LoadAd() override;

    void OnTesselAdsAdLoaded(const std::string& placementId) override;
    void OnTesselAdsFailedToLoad(const std::string& placementId,
                                 platform::ads_sdk::TesselLoadError error,
                                 const std::string& message) override;
    void OnTesselAdsShowFailure(const std::string& placementId,
                                platform::ads_sdk::TesselShowError error,
                                const std::string& message) override;
    void OnTesselAdsShowStart(const std::string&) override {}
    void OnTesselAdsShowClick(const std::string&) override {}
    void OnTesselAdsShowComplete(const std::string& placementId,
                                 platform::ads_sdk::TesselShowCompletionState state) override;

protected:
    TesselPlacementAd(TesselAdsController& adsController, std::string_view placementId,
                      AdsResult resultOfFailedShow);
    ~TesselPlacementAd() override = default;

    // Just before the SDK is asked to show, and as the first step of every report.
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    void OnAdResult(AdsResult result);

    TesselAdsController& _adsController;

private:
    std::string _placementId;
    AdsResult _resultOfFailedShow;
    bool _isAdLoaded = false;
    AdsResultAction _resultAction;
    // What the SDK holds (weakly) as the listener; it lets go of it first.
    std::shared_ptr<TesselPlacementAd> _self{this, [](TesselPlacementAd*) {}};
};

}  // namespace ads::tessel
