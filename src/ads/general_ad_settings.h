#pragma once

#include <filesystem>

#include "ads/admob/admob_settings_parameters.h"
#include "ads/tessel/tessel_ads_setting_parameters.h"

namespace ads {

// The ad settings asset: test mode, the two cool-downs, each network's settings. The app reads
// it at start (assets/settings/ads.json, or a file given on the command line) and never
// changes it.
struct GeneralAdSettings {
    bool isTestAds = false;
    float interAdCoolDown = 5;
    float videoAdCoolDown = 5;
    admob::AdmobSettingsParameters admobSettingParameters;
    tessel::TesselAdsSettingParameters tesselAdsSettingParameters;

    // Both networks run in test mode: the first with its sample ad units, the second
    // initialised with its test flag.
    bool IsTestAds() const { return isTestAds; }
    // Seconds of pause after an interstitial and after a rewarded video.
    float InterAdCoolDown() const { return interAdCoolDown; }
    float VideoAdCoolDown() const { return videoAdCoolDown; }
    const admob::AdmobSettingsParameters& AdmobSettingParameters() const {
        return admobSettingParameters;
    }
    const tessel::TesselAdsSettingParameters& TesselAdsSettingParameters() const {
        return tesselAdsSettingParameters;
    }

    // The packaged asset: settings/ads.json in the app's asset folder.
    static std::filesystem::path PackagedFile();
    // Reads a settings file; member names in any letter case. Members left out keep the
    // defaults above. Throws std::runtime_error naming the file and the fault (unreadable, not
    // JSON, a wrong type, an unknown member, a negative or non-finite cool-down).
    static GeneralAdSettings ReadFromFile(const std::filesystem::path& file);
    // The same for a text already in memory; `origin` names it in errors.
    static GeneralAdSettings Parse(std::string_view json, const std::string& origin);
};

}  // namespace ads
