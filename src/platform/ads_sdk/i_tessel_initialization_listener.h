#pragma once

#include <string>

#include "platform/ads_sdk/tessel_initialization_error.h"

namespace platform::ads_sdk {

// Hears how the second network's start ended (on the frame thread).
class ITesselInitializationListener {
public:
    virtual ~ITesselInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(TesselInitializationError error,
                                        const std::string& message) = 0;
};

}  // namespace platform::ads_sdk
