#pragma once

#include <functional>
#include <string>

namespace platform::ads_sdk {

// The callbacks of one banner load of the second network (either may be empty).
struct TesselBannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

}  // namespace platform::ads_sdk
