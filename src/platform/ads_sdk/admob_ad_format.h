#pragma once

#include <string_view>

namespace platform::ads_sdk {

// The first network's ad formats, as its stand-in files the requests it receives.
enum class AdmobAdFormat { Banner, Interstitial, Rewarded, Native };

constexpr std::string_view ToString(AdmobAdFormat format) {
    switch (format) {
        case AdmobAdFormat::Banner:
            return "banner";
        case AdmobAdFormat::Interstitial:
            return "interstitial";
        case AdmobAdFormat::Rewarded:
            return "rewarded";
        case AdmobAdFormat::Native:
            return "native";
    }
    return "unknown";
}

}  // namespace platform::ads_sdk
