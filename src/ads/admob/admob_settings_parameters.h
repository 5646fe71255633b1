#pragma once

#include "ads/admob/admob_keys.h"

namespace ads::admob {

// The first network's part of the ad settings asset.
struct AdmobSettingsParameters {
    bool isEnabled = false;
    admob::AdmobKeys admobKeys;

    bool IsEnabled() const { return isEnabled; }
    // The production identifiers.
    const admob::AdmobKeys& AdmobKeys() const { return admobKeys; }
};

}  // namespace ads::admob
