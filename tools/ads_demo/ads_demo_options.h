#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads_sdk/admob_sdk_settings.h"
#include "platform/ads_sdk/tessel_sdk_settings.h"

namespace tools::ads_demo {

// The demo's own options: where the settings come from and how the stand-in networks answer.
struct AdsDemoOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path adsSettingsFile;
    platform::ads_sdk::AdmobSdkSettings admob;
    platform::ads_sdk::TesselSdkSettings tessel;

    // Takes the options out of args; false with the reason in *error.
    bool Consume(std::vector<std::string>& args, std::string* error);
    static std::string Usage();
};

}  // namespace tools::ads_demo
