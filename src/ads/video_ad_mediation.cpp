/*
 * Runs the base class's waterfall helpers over the rewarded ads, with a cool-down read once at
 * construction.
 */
#include "ads/video_ad_mediation.h"

#include <utility>

namespace ads {

VideoAdMediation::VideoAdMediation(const GeneralAdSettings& settings)
    : _adCoolDown(settings.VideoAdCoolDown()) {}

bool VideoAdMediation::IsLoaded() const {
    return LoadedAd() != nullptr;
}

void VideoAdMediation::ShowAd(AdsResultAction resultAction) {
    ShowFromWaterfall(_rewardedAds, _adCoolDown, std::move(resultAction));
}

void VideoAdMediation::LoadAd() {
    LoadEvery(_rewardedAds);
}

void VideoAdMediation::AddToWaterfall(IAds& ads) {
    // Only the address is kept, so the ad must outlive this object.
    _rewardedAds.push_back(&ads);
}

}  // namespace ads
