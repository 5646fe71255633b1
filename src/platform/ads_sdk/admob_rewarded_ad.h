#pragma once

#include <memory>
#include <string>

#include "platform/ads_sdk/admob_full_screen_ad.h"
#include "platform/ads_sdk/admob_reward.h"

namespace platform::ads_sdk {

// A rewarded video of the first network: it counts down AdmobSdkSettings::rewardedVideoSeconds
// of real time and then raises user-earned-reward; closed before that, it earns nothing (only
// closed is raised).
class AdmobRewardedAd : public AdmobFullScreenAd {
public:
    static std::shared_ptr<AdmobRewardedAd> Create(std::string unitId);

    SdkEvent<const AdmobReward&>& OnUserEarnedReward() { return _onUserEarnedReward; }

protected:
    explicit AdmobRewardedAd(std::string unitId);
    void OnViewOpened(FullScreenAdView& view) override;
    FullScreenAdContent ContentFor(const AdmobLoadOutcome& ad) const override;

private:
    SdkEvent<const AdmobReward&> _onUserEarnedReward;
};

}  // namespace platform::ads_sdk
