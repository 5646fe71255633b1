#pragma once

#include <string>

namespace platform::ads_sdk {

// How a stand-in network answers for one ad format. The defaults fill every request after a
// short wait and show every ad, like a network in test mode on a good connection.
struct AdFormatSettings {
    // The share of loads that get an ad (0..1, drawn per load); the others fail with no fill.
    float fillRate = 1;
    // Real seconds from a load request to its outcome.
    double loadLatencySeconds = 0.3;
    // Every load fails with loadErrorMessage (a network failure rather than no fill).
    bool isLoadFailing = false;
    std::string loadErrorMessage = "Network error: the request timed out.";
    // Every show fails with showErrorMessage.
    bool isShowFailing = false;
    std::string showErrorMessage = "The ad could not be shown.";
};

}  // namespace platform::ads_sdk
