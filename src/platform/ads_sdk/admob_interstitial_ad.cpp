/*
 * Builds interstitial ads under shared ownership and hands the base class their unit ID and
 * format; loading and showing happen there.
 */
#include "platform/ads_sdk/admob_interstitial_ad.h"

#include <utility>

namespace platform::ads_sdk {

std::shared_ptr<AdmobInterstitialAd> AdmobInterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<AdmobInterstitialAd>(new AdmobInterstitialAd(std::move(unitId)));
}

AdmobInterstitialAd::AdmobInterstitialAd(std::string unitId)
    : AdmobFullScreenAd(std::move(unitId), AdmobAdFormat::Interstitial) {}

}  // namespace platform::ads_sdk
