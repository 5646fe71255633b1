#pragma once

#include <string>
#include <vector>

#include "platform/ads_sdk/ad_format_settings.h"
#include "platform/ads_sdk/tessel_placement.h"

namespace platform::ads_sdk {

// How the second network's stand-in behaves; TesselAdvertisement::Configure sets it.
struct TesselSdkSettings {
    AdFormatSettings banner;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;

    double initializationLatencySeconds = 0.2;
    // Starting fails with INTERNAL_ERROR and this message.
    bool isInitializationFailing = false;
    std::string initializationErrorMessage = "The ads service could not be reached.";
    double rewardedVideoSeconds = 5;
    double interstitialCloseDelaySeconds = 0;
    // The language of the ads' texts; empty: the device's.
    std::string languageCode;
    // The game's placements at the network.
    std::vector<TesselPlacement> placements = {
        {"Banner_Android", TesselPlacement::Kind::Banner},
        {"Interstitial_Android", TesselPlacement::Kind::Interstitial},
        {"Rewarded_Android", TesselPlacement::Kind::Rewarded},
    };
};

}  // namespace platform::ads_sdk
