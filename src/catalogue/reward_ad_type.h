#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace catalogue {

// The ad an item's download button shows first.
enum class RewardAdType : int32_t {
    InterAd = 0,   // an interstitial
    RewardAd = 1,  // asks whether to watch a rewarded video
};

constexpr std::string_view ToString(RewardAdType type) {
    switch (type) {
        case RewardAdType::InterAd:
            return "InterAd";
        case RewardAdType::RewardAd:
            return "RewardAd";
    }
    return "RewardAdType(?)";
}

inline std::ostream& operator<<(std::ostream& out, RewardAdType type) {
    return out << ToString(type);
}

}  // namespace catalogue
