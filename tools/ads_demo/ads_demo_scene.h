#pragma once

#include "ads/general_ad_settings.h"

namespace tools::ads_demo {

// The demo page: a title, a button for each full-screen format, a line with the last results,
// two native ad places from the native pool, the blocking layer, and the ads controller, which
// starts both networks at once (the demo asks for no consent). The banner strip appears at the
// bottom when one loads.
class AdsDemoScene {
public:
    static constexpr const char* InterstitialButtonName = "Show Interstitial Button";
    static constexpr const char* RewardedButtonName = "Show Rewarded Button";
    static constexpr const char* StatusName = "Status";

    static void Build(const ads::GeneralAdSettings& settings);
};

}  // namespace tools::ads_demo
