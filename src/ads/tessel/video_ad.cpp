/*
 * Supplies the rewarded placement and its failed-show result to the shared cycle.
 */
#include "ads/tessel/video_ad.h"

namespace ads::tessel {

VideoAd::VideoAd(TesselAdsController& adsController)
    : TesselPlacementAd(adsController, PlacementId, AdsResult::NotReady) {}

}  // namespace ads::tessel
