#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "effects/audio_mute_changer.h"
#include "engine/audio/audio_listener.h"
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
        engine::render::Screen::Instance().Reset();
        auto memory = std::make_unique<platform::storage::MemoryStoredSettings>();
        settings = memory.get();
        platform::storage::StoredSettings::SetInstance(std::move(memory));
        localization::NowLanguage::ResetInstance([] { return localization::LanguageId::English; });
        AudioMuteChanger::ResetInstance();
        engine::audio::AudioListener::SetVolume(1);
        page = &engine::scene::SceneObject::Create("Page");
        page->AddComponent<engine::ui::Canvas>();
    }
    ~EffectsTest() override {
        engine::testing::EngineHarness::ResetEngine();
        AudioMuteChanger::ResetInstance();
        engine::audio::AudioListener::SetVolume(1);
        localization::NowLanguage::ResetInstance();
        platform::storage::StoredSettings::SetInstance(nullptr);
        engine::render::Screen::Instance().Reset();
    }

    // Replaces the stored settings (and the mute state built over them) with an empty store.
    void FreshSettings() {
        AudioMuteChanger::ResetInstance();
        auto memory = std::make_unique<platform::storage::MemoryStoredSettings>();
        settings = memory.get();
        platform::storage::StoredSettings::SetInstance(std::move(memory));
    }

    engine::testing::EngineHarness harness;
    platform::storage::MemoryStoredSettings* settings = nullptr;
    engine::scene::SceneObject* page = nullptr;
};

}  // namespace effects::testing
