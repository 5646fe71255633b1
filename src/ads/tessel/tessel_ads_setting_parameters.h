#pragma once

#include <string>

namespace ads::tessel {

// The second network's part of the ad settings asset.
struct TesselAdsSettingParameters {
    bool isEnabled = false;
    // The app's identifier at the network.
    std::string gameId;

    bool IsEnabled() const { return isEnabled; }
    const std::string& GameId() const { return gameId; }
};

}  // namespace ads::tessel
