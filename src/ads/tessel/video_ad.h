#pragma once

#include <string_view>

#include "ads/tessel/tessel_placement_ad.h"

namespace ads::tessel {

// The second network's rewarded video: the time scale is left alone; a completed show is
// Watched whatever its completion state (a skipped video too), a failed show is NotReady.
class VideoAd : public TesselPlacementAd {
public:
    static constexpr std::string_view PlacementId = "Rewarded_Android";

    explicit VideoAd(TesselAdsController& adsController);
};

}  // namespace ads::tessel
