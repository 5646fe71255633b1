#pragma once

#include <string>

namespace platform::ads_sdk {

// What a rewarded ad of the first network grants when it has run to its end.
struct AdmobReward {
    std::string type = "reward";
    double amount = 1;
};

}  // namespace platform::ads_sdk
