#pragma once

#include "ads/ads_result.h"

namespace ads {

// One interstitial or rewarded-video adapter of one network.
class IAds {
public:
    virtual ~IAds() = default;

    // Shows the ready ad and calls resultAction (may be empty) once with the outcome.
    virtual void ShowAd(AdsResultAction resultAction) = 0;
    // The adapter holds an ad ready to show.
    virtual bool IsLoaded() const = 0;
    // Requests a new ad; no result.
    virtual void LoadAd() = 0;
};

}  // namespace ads
