#pragma once

#include <string>

#include "platform/ads_sdk/tessel_load_error.h"

namespace platform::ads_sdk {

// Hears how a placement load of the second network ended (on the frame thread).
class ITesselLoadListener {
public:
    virtual ~ITesselLoadListener() = default;
    virtual void OnTesselAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnTesselAdsFailedToLoad(const std::string& placementId, TesselLoadError error,
                                         const std::string& message) = 0;
};

}  // namespace platform::ads_sdk
