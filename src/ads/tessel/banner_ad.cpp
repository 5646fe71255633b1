/*
 * Requests the banner from the SDK and turns the load callback into one event for the mediation.
 * LoadAd does nothing until the SDK has started, so a call made before that has to be repeated.
 * Show and Hide pass straight to the SDK without checking whether a banner has loaded.
 */
#include "ads/tessel/banner_ad.h"

#include <string>

#include "platform/ads_sdk/tessel_advertisement.h"

namespace ads::tessel {

using platform::ads_sdk::TesselAdvertisement;

BannerAd::BannerAd(TesselAdsController& adsController) : _adsController(adsController) {}

void BannerAd::LoadAd() {
    if (!TesselAdvertisement::IsInitialized()) {
        return;
    }
    TesselAdvertisement::Banner().SetPosition(
        platform::ads_sdk::TesselBannerPosition::BottomCenter);
    // The callback can outlive this adapter, so it tests the weak handle before touching any
    // member.
    auto self = _lifetime.Weak(this);
    platform::ads_sdk::TesselBannerLoadOptions options;
    options.loadCallback = [this, self] {
        if (self) {
            OnBannerLoaded();
        }
    };
    // A banner that does not come is simply not shown.
    options.errorCallback = [](const std::string&) {};
    TesselAdvertisement::Banner().Load(std::string(PlacementId), std::move(options));
}

void BannerAd::OnBannerLoaded() {
    if (_isBannerLoaded) {
        return;
    }
    TesselAdvertisement::Banner().Hide(false);
    _onLoadedEvent.Raise(*this);
    _isBannerLoaded = true;
}

void BannerAd::Show() {
    TesselAdvertisement::Banner().Show(std::string(PlacementId));
}

void BannerAd::Hide() {
    TesselAdvertisement::Banner().Hide(false);
}

}  // namespace ads::tessel
