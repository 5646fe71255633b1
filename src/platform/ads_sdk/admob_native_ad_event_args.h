#pragma once

#include <memory>

namespace platform::ads_sdk {

class AdmobNativeAd;

// What the first network's ad-loaded event of an ad loader carries.
struct AdmobNativeAdEventArgs {
    std::shared_ptr<AdmobNativeAd> nativeAd;
};

}  // namespace platform::ads_sdk
