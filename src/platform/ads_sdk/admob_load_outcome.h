#pragma once

#include <optional>
#include <string>

#include "platform/ads_sdk/admob_ad_error.h"
#include "platform/ads_sdk/house_ad_creative.h"

namespace platform::ads_sdk {

// How one load of the first network's stand-in ended: an error, or the house ad it serves.
struct AdmobLoadOutcome {
    std::optional<AdmobAdError> error;
    HouseAdCreative creative;
    std::string languageCode = "en";
    bool isTestAd = false;
    bool isPersonalized = true;
};

}  // namespace platform::ads_sdk
