#pragma once

#include <string>

namespace platform::ads_sdk {

// The outcome of starting the first network's SDK.
struct AdmobInitializationStatus {
    bool isReady = false;
    std::string description;
};

}  // namespace platform::ads_sdk
