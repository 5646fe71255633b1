// ads-demo: the app's advertising on one page with the stand-in networks (a banner, an
// interstitial, a rewarded video, two native ads), in a window or headless, optionally driven
// by automation commands.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ads/general_ad_settings.h"
#include "engine/automation/app_host.h"
#include "engine/automation/host_options.h"
#include "engine/scene/scene.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "platform/storage/app_folder_options.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "tools/ads_demo/ads_demo_options.h"
#include "tools/ads_demo/ads_demo_scene.h"
#include "widgets/ui_sprites.h"

namespace {

void PrintUsage(std::ostream& out) {
    out << "usage: ads-demo [--headless] [--window WxH] [--automation FILE|-] [options]\n\n"
        << engine::automation::HostOptions::Usage() << tools::ads_demo::AdsDemoOptions::Usage();
}

std::filesystem::path DefaultAssetsDir() {
    if (const char* fromEnvironment = std::getenv("ADDON_ASSETS_DIR")) {
        return fromEnvironment;
    }
    return ADDON_DEFAULT_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
    }
    engine::automation::HostOptions hostOptions;
    hostOptions.title = "Ads Demo";
    tools::ads_demo::AdsDemoOptions options;
    options.assetsDir = DefaultAssetsDir();
    std::string error;
    if (!hostOptions.Consume(args, &error) || !options.Consume(args, &error)) {
        std::cerr << "ads-demo: " << error << "\n";
        PrintUsage(std::cerr);
        return 2;
    }
    if (!args.empty()) {
        std::cerr << "ads-demo: unknown option '" << args.front() << "'\n";
        PrintUsage(std::cerr);
        return 2;
    }
    platform::storage::AppFolderOptions folders;
    folders.assetsDir = options.assetsDir;
    platform::storage::AppFolders::Instance().Configure(folders);
    // The demo keeps no choices: every run starts as a first run would after consent.
    platform::storage::StoredSettings::SetInstance(
        std::make_unique<platform::storage::MemoryStoredSettings>());
    platform::ads_sdk::HouseAdLibrary::SetFolder(options.assetsDir / "ads");
    platform::ads_sdk::AdmobMobileAds::Configure(options.admob);
    platform::ads_sdk::TesselAdvertisement::Configure(options.tessel);

    ads::GeneralAdSettings settings;
    try {
        settings = ads::GeneralAdSettings::ReadFromFile(options.adsSettingsFile.empty()
                                                            ? ads::GeneralAdSettings::PackagedFile()
                                                            : options.adsSettingsFile);
    } catch (const std::exception& failure) {
        std::cerr << "ads-demo: " << failure.what() << "\n";
        return 1;
    }

    engine::automation::AppHost host(hostOptions);
    if (!host.Open(&error)) {
        std::cerr << "ads-demo: " << error << "\n";
        return 1;
    }
    tools::ads_demo::AdsDemoScene::Build(settings);
    int exitCode = host.Run();
    // The scene's and the house ads' textures go before the renderer they were uploaded to;
    // the first network's thread finishes what it was given first.
    platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
    engine::scene::Scene::Instance().Clear();
    platform::ads_sdk::HouseAdLibrary::SetInstance(nullptr);
    widgets::UiSprites::Release();
    return exitCode;
}
