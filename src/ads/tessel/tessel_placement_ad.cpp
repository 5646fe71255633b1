/*
 * Runs one placement through a repeating cycle of load, show, report and reload. LoadAd requests
 * an ad and the load callbacks set the ready flag. ShowAd keeps the caller's action until a show
 * callback, or a missing ad, leads to OnAdResult, which delivers the result and requests the next
 * ad.
 */
#include "ads/tessel/tessel_placement_ad.h"

#include <utility>

#include "platform/ads_sdk/tessel_advertisement.h"

namespace ads::tessel {

using platform::ads_sdk::TesselAdvertisement;

TesselPlacementAd::TesselPlacementAd(TesselAdsController& adsController,
                                     std::string_view placementId, AdsResult resultOfFailedShow)
    : _adsController(adsController),
      _placementId(placementId),
      _resultOfFailedShow(resultOfFailedShow) {}

void TesselPlacementAd::LoadAd() {
    if (!TesselAdvertisement::IsInitialized()) {
        return;
    }
    // Cleared before the request, so that a load callback arriving during Load is not overwritten.
    _isAdLoaded = false;
    TesselAdvertisement::Load(_placementId,
                              std::weak_ptr<platform::ads_sdk::ITesselLoadListener>(_self));
}

void TesselPlacementAd::ShowAd(AdsResultAction resultAction) {
    _resultAction = std::move(resultAction);
    if (!_isAdLoaded) {
        // Also requests a load through OnAdResult. AfterShow runs on this path without a
        // BeforeShow, so overrides must not rely on the pair.
        OnAdResult(AdsResult::NotReady);
        return;
    }
    BeforeShow();
    TesselAdvertisement::Show(_placementId,
                              std::weak_ptr<platform::ads_sdk::ITesselShowListener>(_self));
}

void TesselPlacementAd::OnTesselAdsAdLoaded(const std::string&) {
    _isAdLoaded = true;
}

void TesselPlacementAd::OnTesselAdsFailedToLoad(const std::string&,
                                                platform::ads_sdk::TesselLoadError,
                                                const std::string&) {
    _isAdLoaded = false;
}

void TesselPlacementAd::OnTesselAdsShowFailure(const std::string&,
                                               platform::ads_sdk::TesselShowError,
                                               const std::string&) {
    OnAdResult(_resultOfFailedShow);
}

void TesselPlacementAd::OnTesselAdsShowComplete(const std::string&,
                                                platform::ads_sdk::TesselShowCompletionState) {
    // Skipped or completed alike: the ad has run.
    OnAdResult(AdsResult::Watched);
}

void TesselPlacementAd::OnAdResult(AdsResult result) {
    AfterShow();
    // Taken out first: the action may ask for the next ad, which stores a new one.
    AdsResultAction action = std::move(_resultAction);
    // Emptied explicitly instead of relying on the move, so a second report for the same show
    // finds no action to call.
    _resultAction = nullptr;
    if (action) {
        action(result);
    }
    LoadAd();
}

}  // namespace ads::tessel
