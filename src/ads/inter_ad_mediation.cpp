/*
 * Passes the interstitial calls to the inherited waterfall helpers over adapters held by plain
 * pointer: order of adding is waterfall order, and the adapters must outlive this object.
 */
#include "ads/inter_ad_mediation.h"

#include <utility>

namespace ads {

InterAdMediation::InterAdMediation(const GeneralAdSettings& settings)
    : _adCoolDown(settings.InterAdCoolDown()) {}

bool InterAdMediation::IsLoaded() const {
    return LoadedAd() != nullptr;
}

void InterAdMediation::ShowAd(AdsResultAction resultAction) {
    ShowFromWaterfall(_interAds, _adCoolDown, std::move(resultAction));
}

void InterAdMediation::LoadAd() {
    LoadEvery(_interAds);
}

void InterAdMediation::AddToWaterfall(IAds& ads) {
    _interAds.push_back(&ads);
}

}  // namespace ads
