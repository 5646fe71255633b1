#pragma once

#include <string>

namespace platform::ads_sdk {

// One ad placement of the game at the second network, as set up in the network's dashboard.
struct TesselPlacement {
    enum class Kind { Banner, Interstitial, Rewarded };

    std::string id;
    Kind kind = Kind::Interstitial;
};

}  // namespace platform::ads_sdk
