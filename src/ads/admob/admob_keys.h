#pragma once

#include <string>

namespace ads::admob {

// The first network's identifiers: the application, and one ad unit per format. The
// application identifier travels with the keys; no adapter reads it.
struct AdmobKeys {
    std::string AppId;
    std::string BannerId;
    std::string InterstitialAdId;
    std::string RewardedAdId;
    std::string NativeAdId;

    // A new record of the network's published sample identifiers, which serve test ads.
    static AdmobKeys TestAdmobKeys();

    bool operator==(const AdmobKeys&) const = default;
};

}  // namespace ads::admob
