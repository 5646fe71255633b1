#pragma once

#include <memory>

#include "platform/ads_sdk/admob_ad_loader.h"
#include "platform/ads_sdk/admob_native_ad.h"

namespace ads::native {

// A loaded native ad and the loader that delivered it (one loader per request).
struct LoadedNativeLinks {
    std::shared_ptr<platform::ads_sdk::AdmobAdLoader> AdLoader;
    std::shared_ptr<platform::ads_sdk::AdmobNativeAd> NativeAd;
};

}  // namespace ads::native
