#pragma once

#include <string_view>

#include "ads/tessel/tessel_placement_ad.h"

namespace ads::tessel {

// The second network's interstitial: the app's time stands still while it shows (no blocking
// canvas group; the page stack and the tap effects read the time scale). A failed show reports
// Error.
class InterAd : public TesselPlacementAd {
public:
    static constexpr std::string_view PlacementId = "Interstitial_Android";

    explicit InterAd(TesselAdsController& adsController);

protected:
    void BeforeShow() override;
    void AfterShow() override;
};

}  // namespace ads::tessel
