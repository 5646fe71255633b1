#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/ads_controller.h"
#include "ads/general_ad_settings.h"
#include "engine/core/app_context.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"

namespace ads::testing {

// A fresh headless engine on virtual time, stored settings in memory, both stand-in networks
// reset and serving a small house-ad library: "Full" (every part), "NoBody" and "NoPictures".
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        platform::ads_sdk::HouseAdLibrary::SetInstance(MakeLibrary());
    }

    void TearDown() override {
        platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    static std::unique_ptr<platform::ads_sdk::HouseAdLibrary> MakeLibrary() {
        using platform::ads_sdk::HouseAdCreative;
        auto library = std::make_unique<platform::ads_sdk::HouseAdLibrary>();
        auto creative = [](std::string name, bool hasBody, bool hasPictures) {
            HouseAdCreative ad;
            ad.name = name;
            ad.headline = {{"en", name + " headline"}};
            if (hasBody) {
                ad.body = {{"en", name + " body"}};
            }
            ad.advertiser = {{"en", name + " advertiser"}};
            ad.callToAction = {{"en", "Open " + name}};
            if (hasPictures) {
                ad.icon = engine::render::Texture::Solid(8, 8, 200, 40, 40, 255);
                ad.image = engine::render::Texture::Solid(16, 9, 40, 200, 40, 255);
                ad.banner = engine::render::Texture::Solid(32, 5, 40, 40, 200, 255);
            }
            return ad;
        };
        library->Add(creative("Full", true, true));
        library->Add(creative("NoBody", false, true));
        library->Add(creative("NoPictures", true, false));
        library->SetAdChoicesLogo(engine::render::Texture::Solid(4, 4, 0, 128, 255, 255));
        return library;
    }

    // Both networks enabled in test mode, no cool-downs unless a test sets them.
    static GeneralAdSettings Settings(bool isAdmobEnabled = true, bool isTesselEnabled = true) {
        GeneralAdSettings settings;
        settings.isTestAds = true;
        settings.interAdCoolDown = 0;
        settings.videoAdCoolDown = 0;
        settings.admobSettingParameters.isEnabled = isAdmobEnabled;
        settings.tesselAdsSettingParameters.isEnabled = isTesselEnabled;
        settings.tesselAdsSettingParameters.gameId = "5512347";
        return settings;
    }

    // An AdsController on a scene object, as the start scene makes it.
    AdsController& MakeController(const GeneralAdSettings& settings) {
        engine::scene::SceneObject& object = engine::scene::SceneObject::Create("Ads Controller");
        return object.AddComponent<AdsController>(settings);
    }

    // Frames until the predicate holds; before each frame the first network's thread has
    // raised everything it was given, so no test waits on a clock.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
            if (predicate()) {
                return true;
            }
            harness.RunFrame();
        }
        platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
        return predicate();
    }
    // Every hand-off between the threads done: three rounds of SDK thread and frame.
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
            harness.RunFrame();
        }
        platform::ads_sdk::AdmobEventThread::Instance().WaitIdle();
    }
    // Virtual time, then the hand-offs it caused.
    void Advance(double seconds) {
        harness.AdvanceTime(seconds);
        Settle();
    }

    static platform::storage::IStoredSettings& Stored() {
        return platform::storage::StoredSettings::Instance();
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    engine::core::LogCapture log;
};

}  // namespace ads::testing
