#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/render/texture.h"

namespace platform::ads_sdk {

// What a full-screen ad shows, already in the device's language.
struct FullScreenAdContent {
    std::string headline;
    std::string body;
    std::string advertiser;
    std::string callToAction;
    engine::render::TexturePtr icon;
    engine::render::TexturePtr image;
    engine::render::TexturePtr closeIcon;
    engine::math::Color accent = engine::math::Color::White();
    bool isTestAd = false;
    // Whether the user allowed personalised ads (shown in the small print).
    bool isPersonalized = true;
    // A rewarded video counts down rewardSeconds of real time and then earns its reward;
    // closing it before that earns nothing.
    bool isRewarded = false;
    double rewardSeconds = 5;
    // Real seconds before an interstitial's close button appears.
    double closeDelaySeconds = 0;
};

}  // namespace platform::ads_sdk
