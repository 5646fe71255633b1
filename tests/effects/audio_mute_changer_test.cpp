/*
 * Checks that the mute state agrees in three places: the listener volume, the stored integer and
 * what subscribers are told. The first Instance() call after a reset loads the stored value,
 * applies it to the volume and stores it back as 1 or 0, so each stored case starts from a fresh
 * store and a state not yet built. The last test swaps in a store that throws, to show that the
 * change and its event still happen.
 */
#include "effects/audio_mute_changer.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects_test.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"

namespace effects {
namespace {

using engine::audio::AudioListener;

class AudioMuteChangerTest : public testing::EffectsTest {};

TEST_F(AudioMuteChangerTest, OnlyAStoredOneMutesAndTheStateIsStoredBackAsOneOrZero) {
    // With both optionals empty the key is absent, as on a first run.
    const struct {
        const char* name;
        std::optional<int> storedInt;
        std::optional<std::string> storedText;
        bool isMute;
    } cases[] = {
        {"first run", std::nullopt, std::nullopt, false},
        {"stored 1", 1, std::nullopt, true},
        {"stored 0", 0, std::nullopt, false},
        {"stored 2", 2, std::nullopt, false},
        {"stored -1", -1, std::nullopt, false},
        {"stored as the text \"1\"", std::nullopt, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This must come before the writes below, because it replaces the store that `settings`
        // points to.
        FreshSettings();
        AudioListener::SetVolume(0.5f);  // whatever came before, the stored choice decides
        if (c.storedInt) {
            settings->SetInt(AudioMuteChanger::IsMuteKey, *c.storedInt);
        }
        if (c.storedText) {
            settings->SetString(AudioMuteChanger::IsMuteKey, *c.storedText);
        }
        EXPECT_EQ(AudioMuteChanger::Instance().IsMute(), c.isMute);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), c.isMute ? 0.0f : 1.0f);
        ASSERT_TRUE(settings->HasKey(AudioMuteChanger::IsMuteKey));
        // The fallback -7 is neither expected value, so a key that still held text could not pass
        // for 0. A stored 2 must read back as 0 here.
        EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey, -7), c.isMute ? 1 : 0);
    }
}

TEST_F(AudioMuteChangerTest, EverySetAppliesTheVolumeStoresItAndRaisesEvenWithoutAChange) {
    AudioMuteChanger& state = AudioMuteChanger::Instance();
    std::vector<bool> raised;
    state.OnVolumeChange.Subscribe([&](bool isMute) {
        // Followers see the new state already applied and stored.
        EXPECT_EQ(state.IsMute(), isMute);
        EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey), isMute ? 1 : 0);
        raised.push_back(isMute);
    });
    state.SetIsMute(true);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0);
    // Nothing changes here, yet the event is raised again; hence two true entries in the list
    // below.
    state.SetIsMute(true);
    state.SetIsMute(false);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
    EXPECT_EQ(raised, (std::vector<bool>{true, true, false}));

    // The state is the listener volume itself, compared approximately.
    AudioListener::SetVolume(1e-3f);
    EXPECT_FALSE(state.IsMute());
    AudioListener::SetVolume(0);
    EXPECT_TRUE(state.IsMute());
}

// Settings whose writes fail, as a full or read-only disk makes them.
class FailingSettings : public platform::storage::MemoryStoredSettings {
public:
    // Only integer writes fail; the rest works as in the memory store.
    void SetInt(std::string_view, int32_t) override {
        throw std::runtime_error("Disk full while storing a setting");
    }
};

TEST_F(AudioMuteChangerTest, AStoreThatCannotBeWrittenStillChangesTheStateAndIsReported) {
    // `settings` still points to the store replaced here, so this test must not use it.
    platform::storage::StoredSettings::SetInstance(std::make_unique<FailingSettings>());
    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    AudioMuteChanger& state = AudioMuteChanger::Instance();  // the first store fails already
    int raised = 0;
    state.OnVolumeChange.Subscribe([&](bool) { ++raised; });
    state.SetIsMute(true);
    EXPECT_TRUE(state.IsMute());
    EXPECT_EQ(raised, 1);
    // One failure comes from building the state and one from SetIsMute; each is logged and
    // reported.
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "Disk full"), 2u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 2u);
}

}  // namespace
}  // namespace effects
