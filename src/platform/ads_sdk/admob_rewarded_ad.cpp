/*
 * Marks the shared full-screen ad as rewarded, so the view counts down, and turns the view's
 * reward callback into the user-earned-reward event. The callback only posts to the event thread;
 * listeners run there, not inside the view's frame update.
 */
#include "platform/ads_sdk/admob_rewarded_ad.h"

#include <utility>

#include "platform/ads_sdk/admob_event_thread.h"

namespace platform::ads_sdk {

std::shared_ptr<AdmobRewardedAd> AdmobRewardedAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobRewardedAd>(new AdmobRewardedAd(std::move(unitId)));
}

AdmobRewardedAd::AdmobRewardedAd(std::string unitId)
    : AdmobFullScreenAd(std::move(unitId), AdmobAdFormat::Rewarded) {}

FullScreenAdContent AdmobRewardedAd::ContentFor(const AdmobLoadOutcome& ad) const {
    FullScreenAdContent content = AdmobFullScreenAd::ContentFor(ad);
    content.isRewarded = true;
    return content;
}

void AdmobRewardedAd::OnViewOpened(FullScreenAdView& view) {
    // The callback and the posted task both hold the ad, so it outlives them even when its owner
    // lets go. shared_from_this needs an ad already owned by a shared_ptr, which Create ensures.
    std::shared_ptr<AdmobRewardedAd> self =
        std::static_pointer_cast<AdmobRewardedAd>(shared_from_this());
    view.onRewardEarned = [self] {
        AdmobEventThread::Instance().Post(
            [self] { self->_onUserEarnedReward.Raise(AdmobReward()); });
    };
}

}  // namespace platform::ads_sdk
