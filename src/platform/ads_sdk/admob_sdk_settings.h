#pragma once

#include <string>

#include "platform/ads_sdk/ad_format_settings.h"

namespace platform::ads_sdk {

// How the first network's stand-in behaves; AdmobMobileAds::Configure sets it. Every outcome
// of a real network can be produced: no fill (fillRate), slow answers (loadLatencySeconds),
// failed loads and shows, a failed start.
struct AdmobSdkSettings {
    AdFormatSettings banner;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded;
    AdFormatSettings native;

    double initializationLatencySeconds = 0.2;
    // Starting fails: every load then fails with an internal error.
    bool isInitializationFailing = false;
    // Serve test ads whatever the unit identifier (a registered test device).
    bool isTestDevice = false;
    // Real seconds a rewarded video runs before its reward is earned.
    double rewardedVideoSeconds = 5;
    // Real seconds before an interstitial can be closed.
    double interstitialCloseDelaySeconds = 0;
    // A loaded banner view loads a new ad this often (real seconds); 0 never.
    double bannerRefreshSeconds = 0;
    // The language of the ads' texts ("en", "ru", "pt", "es"); empty: the device's.
    std::string languageCode;
};

}  // namespace platform::ads_sdk
