#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "effects/audio_mute_changer.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/app_context.h"
#include "engine/core/clock.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "localization/now_language.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"

namespace effects::testing {

// A fresh headless engine (540 × 960 screen) with stored settings in memory, English as the
// interface language, the listener audible and no mute state built yet. The root canvas "Page"
// has no scaler, so interface units are screen pixels, and being a canvas it installs the UI's
// input step that taps go through.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        auto memory = std::make_unique<platform::storage::MemoryStoredSettings>();
        settings = memory.get();
        platform::storage::StoredSettings::SetInstance(std::move(memory));
        localization::NowLanguage::ResetInstance([] { return localization::LanguageId::English; });
        engine::audio::AudioListener::SetVolume(1);
        page = &engine::scene::SceneObject::Create("Page");
        page->AddComponent<engine::ui::Canvas>();
    }
    ~EffectsTest() override {
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
        engine::audio::AudioListener::SetVolume(1);
    }

    // Replaces the stored settings (and the mute state built over them) with an empty store.
    void FreshSettings() {
        AudioMuteChanger::ResetInstance();
        auto memory = std::make_unique<platform::storage::MemoryStoredSettings>();
        settings = memory.get();
        platform::storage::StoredSettings::SetInstance(std::move(memory));
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    platform::storage::MemoryStoredSettings* settings = nullptr;
    engine::scene::SceneObject* page = nullptr;
};

}  // namespace effects::testing
