#pragma once

#include <cstdint>

namespace ads {

// The ad networks the app works with.
enum class AdsMediator : int32_t { Admob = 0, TesselAds = 1 };

}  // namespace ads
