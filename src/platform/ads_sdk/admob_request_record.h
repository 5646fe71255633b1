#pragma once

#include <string>

#include "platform/ads_sdk/admob_ad_format.h"
#include "platform/ads_sdk/admob_ad_request.h"

namespace platform::ads_sdk {

// One request the first network's stand-in received, in the order received.
struct AdmobRequestRecord {
    AdmobAdFormat format = AdmobAdFormat::Banner;
    std::string unitId;
    AdmobAdRequest request;
};

}  // namespace platform::ads_sdk
