#pragma once

#include <cstdint>
#include <memory>

#include "ads/i_ads.h"
#include "engine/core/object_ref.h"
#include "platform/ads_sdk/admob_rewarded_ad.h"

namespace ads::admob {

class AdmobController;

// The first network's rewarded video: a new SDK object for every load. An earned reward reports
// Watched; a video closed before its reward reports ClosedEarly (no new ad is asked for here, as
// the caller may ask to show it again); a video failing to show reports nothing.
class VideoAd : public IAds {
public:
    explicit VideoAd(AdmobController& admobController);
    ~VideoAd() override;
    VideoAd(const VideoAd&) = delete;
    VideoAd& operator=(const VideoAd&) = delete;

    void ShowAd(AdsResultAction resultAction) override;
    bool IsLoaded() const override;
    void LoadAd() override;

    // The current SDK object (null before the first load).
    platform::ads_sdk::AdmobRewardedAd* Rewarded() const { return _rewardedAd.get(); }

private:
    void Unsubscribe();
    void ReportResult(AdsResult result, const engine::core::ObjectRef<VideoAd>& self);
    void OnResultOnFrameThread(AdsResult result);

    AdmobController& _admobController;
    std::shared_ptr<platform::ads_sdk::AdmobRewardedAd> _rewardedAd;
    AdsResultAction _resultAction;
    uint64_t _onRewardId = 0;
    uint64_t _onFailedToLoadId = 0;
    uint64_t _onClosedId = 0;
    bool _isRewardEarned = false;
    engine::core::Lifetime _lifetime;
};

}  // namespace ads::admob
