#pragma once

// The app's real start scene (every page pool, the ads controller, the starter) on a headless
// engine with virtual time, its folders in a fresh temporary folder, the packaged assets of the
// source tree, in-memory stored settings, and the content server played by an in-process HTTP
// server that serves the catalogue index.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/base_page_animator.h"
#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "engine/core/app_context.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "localization/now_language.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "startup/app_scene.h"
#include "support/engine_harness.h"
#include "support/test_http_server.h"

namespace app::testing {

namespace fs = std::filesystem;

class AppSceneFixture : public ::testing::Test {
protected:
    static constexpr const char* kIndexPath = "/v12/objectsList.json";

    AppSceneFixture() {
        std::random_device random;
        root = fs::temp_directory_path() /
               ("app-scene-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(root);
        adsSettings = root / "ads.json";
        platform::storage::AppFolders::Instance().Configure(
            {root / "cache", root / "data", std::getenv("ADDON_ASSETS_DIR")});
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        localization::NowLanguage::ResetInstance([] { return localization::LanguageId::English; });
        catalogue::BucketData::SetBucketUrl(server.Url(""));
        WriteAdsSettings(/*isAdmobEnabled=*/false, /*isTesselEnabled=*/false);
    }

    ~AppSceneFixture() override {
        ForgetPages();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void ForgetPages() {
        PageStack::ResetMainPageStack();
        UIBasePage::ForgetPagesAwaitingDisposal();
    }

    // Both networks answer at once, so nothing waits on real time.
    void WriteAdsSettings(bool isAdmobEnabled, bool isTesselEnabled) {
        std::ofstream file(adsSettings);
        file << R"({"isTestAds": true, "interAdCoolDown": 5, "videoAdCoolDown": 5,
                   "admobSettingParameters": {"isEnabled": )"
             << (isAdmobEnabled ? "true" : "false") << R"(},
                   "tesselAdsSettingParameters": {"isEnabled": )"
             << (isTesselEnabled ? "true" : "false") << R"(, "gameId": "1"}})";
    }

    // The index the fixture bucket of the catalogue tests holds.
    static std::string FixtureIndex() {
        std::ifstream file(fs::path(std::getenv("ADDON_SOURCE_DIR")) /
                           "tests/catalogue/fixture_bucket/v12/objectsList.json");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    void Build(bool isPackaged = false) {
        startup::AppSceneOptions options;
        options.isLoadingPackagedCatalogue = isPackaged;
        options.adsSettingsFile = adsSettings;
        options.isWithTapEffects = false;
        startup::AppScene::Build(options);
    }

    // A second run of the app on the same stored settings.
    void Restart(bool isPackaged = false) {
        ForgetPages();
        engine::testing::EngineHarness::ResetEngine();
        Build(isPackaged);
    }

    static PageStack& Main() { return PageStack::MainPageStack(); }
    // The class name of the main stack's page at a position.
    static std::string PageName(int index) { return Main().At(index)->TypeName(); }
    static bool IsShown(const char* name) {
        return engine::testing::EngineHarness::FindObject(name) != nullptr;
    }
    // Runs until the main stack holds just that page and its show has ended.
    bool RunUntilOnly(const std::string& pageName) {
        return harness.RunUntil([&] {
            return Main().Count() == 1 && PageName(0) == pageName &&
                   !Main().At(0)->Animator()->IsNowPlayingAnyAnimation();
        });
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    testing_support::TestHttpServer server;
    fs::path root;
    fs::path adsSettings;
};

}  // namespace app::testing
