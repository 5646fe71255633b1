/*
 * Stops the app's clock before an ad shows and sets it to 1 afterwards, whatever the scale was
 * before.
 */
#include "ads/tessel/inter_ad.h"

#include "engine/core/clock.h"

namespace ads::tessel {

InterAd::InterAd(TesselAdsController& adsController)
    : TesselPlacementAd(adsController, PlacementId, AdsResult::Error) {}

void InterAd::BeforeShow() {
    engine::core::Clock::Instance().SetTimeScale(0);
}

void InterAd::AfterShow() {
    engine::core::Clock::Instance().SetTimeScale(1);
}

}  // namespace ads::tessel
