#pragma once

#include <string>

#include "platform/ads_sdk/tessel_show_completion_state.h"
#include "platform/ads_sdk/tessel_show_error.h"

namespace platform::ads_sdk {

// Hears what a shown placement of the second network does (on the frame thread).
class ITesselShowListener {
public:
    virtual ~ITesselShowListener() = default;
    virtual void OnTesselAdsShowFailure(const std::string& placementId, TesselShowError error,
                                        const std::string& message) = 0;
    virtual void OnTesselAdsShowStart(const std::string& placementId) = 0;
    virtual void OnTesselAdsShowClick(const std::string& placementId) = 0;
    virtual void OnTesselAdsShowComplete(const std::string& placementId,
                                         TesselShowCompletionState state) = 0;
};

}  // namespace platform::ads_sdk
