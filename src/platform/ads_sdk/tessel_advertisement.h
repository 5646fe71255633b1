#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk/i_tessel_initialization_listener.h"
#include "platform/ads_sdk/i_tessel_load_listener.h"
#include "platform/ads_sdk/i_tessel_show_listener.h"
#include "platform/ads_sdk/tessel_banner.h"
#include "platform/ads_sdk/tessel_meta_data.h"
#include "platform/ads_sdk/tessel_placement.h"
#include "platform/ads_sdk/tessel_sdk_settings.h"
#include "platform/ads_sdk/tessel_served_ad.h"

namespace platform::ads_sdk {

// The second network's SDK, desktop stand-in: named placements of the game, loaded and shown,
// a banner, consent metadata. It dispatches every callback to the frame thread itself (never
// inside the call that caused it) and holds its listeners weakly: a listener that is gone
// hears nothing. Ads are house ads (HouseAdLibrary) drawn by the stand-in; in test mode each
// is marked "Test ad". Nothing leaves the machine. Frame thread only.
class TesselAdvertisement {
public:
    // Starts the SDK once; later calls are ignored. An empty game identifier fails with
    // INVALID_ARGUMENT.
    static void Initialize(std::string gameId, bool isTestMode,
                           std::weak_ptr<ITesselInitializationListener> listener);
    static bool IsInitialized();
    static void Load(std::string placementId, std::weak_ptr<ITesselLoadListener> listener);
    static void Show(std::string placementId, std::weak_ptr<ITesselShowListener> listener);
    static void SetMetaData(const TesselMetaData& metaData);
    static TesselBanner& Banner();

    // ---- the stand-in's own ----
    static void Configure(TesselSdkSettings settings);
    static TesselSdkSettings Settings();
    // A fresh SDK (tests): not started, default settings, nothing received.
    static void Reset();
    // Every metadata object received since the last Reset, in order.
    static std::vector<TesselMetaData> ReceivedMetaData();
    // The value last set for a category and key (empty when never set).
    static std::string MetaDataValue(const std::string& category, const std::string& key);
    // Every placement load asked for (banners included), in order.
    static std::vector<std::string> LoadRequests();
    static int InitializeCount();
    static bool IsTestMode();
    static std::optional<TesselPlacement::Kind> KindOf(const std::string& placementId);
    // Decides one load's outcome for a placement kind now.
    static TesselServedAd Serve(TesselPlacement::Kind kind);
    // Files a load request.
    static void NoteLoadRequest(const std::string& placementId);
    // Runs the action on the frame thread after the given real seconds (at least in the next
    // drain), unless the SDK was reset in between.
    static void RunAfter(double seconds, std::function<void()> action);
};

}  // namespace platform::ads_sdk
