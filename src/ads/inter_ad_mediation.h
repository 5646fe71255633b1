#pragma once

#include <list>

#include "ads/ad_mediation_base_class.h"
#include "ads/general_ad_settings.h"

namespace ads {

// The interstitials of both networks in waterfall order, with the interstitial cool-down.
class InterAdMediation : public AdMediationBaseClass {
public:
    explicit InterAdMediation(const GeneralAdSettings& settings);

    bool IsLoaded() const override;
    void ShowAd(AdsResultAction resultAction) override;
    void LoadAd() override;
    void AddToWaterfall(IAds& ads) override;

    float CoolDownSeconds() const { return _adCoolDown; }

private:
    IAds* LoadedAd() const { return FirstLoaded(_interAds); }

    std::list<IAds*> _interAds;
    float _adCoolDown;
};

}  // namespace ads
