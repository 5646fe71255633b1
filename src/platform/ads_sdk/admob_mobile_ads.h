#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_sdk/admob_ad_format.h"
#include "platform/ads_sdk/admob_ad_request.h"
#include "platform/ads_sdk/admob_initialization_status.h"
#include "platform/ads_sdk/admob_load_outcome.h"
#include "platform/ads_sdk/admob_request_record.h"
#include "platform/ads_sdk/admob_sdk_settings.h"

namespace platform::ads_sdk {

// The first network's mobile ads SDK, desktop stand-in. Nothing leaves the machine: every ad is
// a house ad of HouseAdLibrary, drawn by the stand-in itself, and loads end after the latency of
// AdmobSdkSettings on the engine's real-time clock (virtual in tests). The SDK's events come on
// its own thread (AdmobEventThread), as the real SDK's do.
//
// Its ad objects (AdmobBannerView, AdmobInterstitialAd, AdmobRewardedAd, AdmobAdLoader) may be
// called from any thread; their scene work and their timers run on the frame thread. Loads made
// before the SDK has started wait for the start (and start it when nobody has).
class AdmobMobileAds {
public:
    // The network's published sample identifiers: ads for them are test ads.
    static constexpr std::string_view TestApplicationId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr std::string_view TestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view TestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view TestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr std::string_view TestNativeId = "ca-app-pub-3940256099942544/2247696110";

    // Starts the SDK; onComplete (may be empty) runs on the SDK's thread once it has started or
    // failed to. Starting again only adds the callback.
    static void Initialize(std::function<void(const AdmobInitializationStatus&)> onComplete);
    static bool IsInitialized();

    static void Configure(AdmobSdkSettings settings);
    static AdmobSdkSettings Settings();
    // A fresh SDK (tests): not started, default settings, no requests seen; waits until the
    // SDK's thread has raised what it was given, and drops the loads still under way.
    static void Reset();

    // Every request received since the last Reset, oldest first.
    static std::vector<AdmobRequestRecord> Requests();
    static size_t RequestCount(AdmobAdFormat format);
    static bool IsTestAdUnit(std::string_view unitId);

    // ---- for the SDK's own ad objects (frame thread) ----

    // Files the request, waits for the start and the latency, then calls onOutcome on the frame
    // thread, unless the SDK was reset in between.
    static void RequestAd(AdmobAdFormat format, std::string unitId, AdmobAdRequest request,
                          std::function<void(AdmobLoadOutcome)> onOutcome);
    // Runs the action on the frame thread after the given real seconds, unless the SDK was reset
    // in between.
    static void RunAfter(double seconds, std::function<void()> action);
};

}  // namespace platform::ads_sdk
