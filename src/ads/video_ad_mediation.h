#pragma once

#include <list>

#include "ads/ad_mediation_base_class.h"
#include "ads/general_ad_settings.h"

namespace ads {

// The rewarded videos of both networks in waterfall order, with the rewarded-video cool-down.
class VideoAdMediation : public AdMediationBaseClass {
public:
    explicit VideoAdMediation(const GeneralAdSettings& settings);

    bool IsLoaded() const override;
    void ShowAd(AdsResultAction resultAction) override;
    void LoadAd() override;
    void AddToWaterfall(IAds& ads) override;

    float CoolDownSeconds() const { return _adCoolDown; }

private:
    IAds* LoadedAd() const { return FirstLoaded(_rewardedAds); }

    std::list<IAds*> _rewardedAds;
    float _adCoolDown;
};

}  // namespace ads
