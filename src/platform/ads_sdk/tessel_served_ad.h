#pragma once

#include <optional>
#include <string>

#include "platform/ads_sdk/full_screen_ad_content.h"
#include "platform/ads_sdk/house_ad_creative.h"

namespace platform::ads_sdk {

// What one load of the second network's stand-in gives: a house ad, or why there is none.
struct TesselServedAd {
    bool isFilled = false;
    // When not filled: a network failure (false: no fill) and its message.
    bool isFailure = false;
    std::string message;
    HouseAdCreative creative;
    std::string languageCode = "en";
    FullScreenAdContent content;
};

}  // namespace platform::ads_sdk
