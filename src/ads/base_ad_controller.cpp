#include "ads/base_ad_controller.h"

namespace ads {

void BaseAdController::SetIsPersonalizeAds(bool isPersonalizeAds) {
    _isPersonalizeAds = isPersonalizeAds;
    _onPersonalizeAdsChange.Raise(isPersonalizeAds);
}

}  // namespace ads
