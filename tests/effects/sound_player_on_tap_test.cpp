/*
 * Checks the component that plays a sound at each press, using the real AudioSystem and a
 * generated three-second tone. Presses from the harness reach SoundPlayerOnTap, whose counters
 * tell how many plays were started and how many still sound, while muting shows up as the master
 * volume. The fixture opens the audio system before it loads the clip, and drops its own pointer
 * to the clip before closing the system.
 */
#include "effects/sound_player_on_tap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "effects/audio_mute_changer.h"
#include "effects/tap_effects.h"
#include "effects_test.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"

namespace effects {
namespace {

using engine::audio::AudioClip;
using engine::audio::AudioClipPtr;
using engine::audio::AudioSystem;

// A mono 16-bit WAV tone long enough to be still sounding when the test looks (the real click
// is over in a few milliseconds of the mixer's real time).
void WriteTone(const std::filesystem::path& path, double seconds) {
    const int rate = 22050;
    const int samples = static_cast<int>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // The bytes go out in memory order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 more header bytes plus 2 per sample. Three
    // seconds make 66150 samples, so 132300 bytes of data and a size of 132336.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk takes 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (int i = 0; i < samples; ++i) {
        // The step through int16_t matters for the negative half of the wave, as converting a
        // negative double straight to an unsigned type is undefined. At 0.125 radians a sample the
        // tone is about 439 Hz.
        u16(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.125))));
    }
}

class SoundPlayerOnTapTest : public testing::EffectsTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(AudioSystem::Instance().Open()) << AudioSystem::Instance().LastError();
        folder = std::filesystem::temp_directory_path() /
                 ("addon-effects-sound-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        WriteTone(folder / "tone.wav", 3.0);
        std::string error;
        tone = AudioClip::Load(folder / "tone.wav", &error);
        ASSERT_NE(tone, nullptr) << error;
    }
    void TearDown() override {
        tone.reset();
        AudioSystem::Instance().Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    SoundPlayerOnTap& MakePlayer() {
        auto& player = engine::scene::SceneObject::Create("Taps").AddComponent<SoundPlayerOnTap>();
        player.sound = tone;
        return player;
    }

    std::filesystem::path folder;
    AudioClipPtr tone;
};

TEST_F(SoundPlayerOnTapTest, EveryPressPlaysOnceOverlappingWhateverTheTimeScale) {
    SoundPlayerOnTap& player = MakePlayer();
    harness.RunFrames(3);
    EXPECT_EQ(player.PlayedCount(), 0);

    harness.Tap({100, 100});
    EXPECT_EQ(player.PlayedCount(), 1);
    harness.Tap({400, 800});
    EXPECT_EQ(player.PlayedCount(), 2);
    // Holds only because the tone outlasts both taps.
    EXPECT_EQ(player.Source().PlayingCount(), 2);  // the first is still sounding

    engine::core::Clock::Instance().SetTimeScale(0);
    harness.Tap({100, 100});
    EXPECT_EQ(player.PlayedCount(), 3);

    // A press held over several frames of moves is one press.
    harness.Drag({200, 200}, {200, 600}, 5);
    EXPECT_EQ(player.PlayedCount(), 4);
}

TEST_F(SoundPlayerOnTapTest, AMutedAppStillPlaysButSilently) {
    SoundPlayerOnTap& player = MakePlayer();
    AudioMuteChanger::Instance().SetIsMute(true);
    harness.Tap({100, 100});
    EXPECT_EQ(player.PlayedCount(), 1);
    // The press was counted above, so muting works through the master volume and does not drop
    // plays.
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.0f);
    AudioMuteChanger::Instance().SetIsMute(false);
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 1.0f);
}

TEST_F(SoundPlayerOnTapTest, ThePlayerAppliesAndStoresTheStoredStateWhenItIsCreated) {
    MakePlayer();  // first run: nothing stored yet
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey, -1), 0);
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 1.0f);

    // A fresh store drops the 0 written for the first player. The mute has to be stored before the
    // second player is made, since that is the moment it is applied.
    FreshSettings();
    settings->SetInt(AudioMuteChanger::IsMuteKey, 1);
    MakePlayer();
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.0f);
    EXPECT_EQ(settings->GetInt(AudioMuteChanger::IsMuteKey), 1);
}

TEST_F(SoundPlayerOnTapTest, ThePackagedTapSoundIsAShortClick) {
    AudioClipPtr click = TapEffects::LoadTapSound();
    ASSERT_NE(click, nullptr);
    EXPECT_NE(click->Samples(), nullptr);
    // Loose bounds, 5 to 300 milliseconds, leave room to change the sound while still ruling out
    // an empty or a long one.
    EXPECT_GT(click->Length(), 0.005);
    EXPECT_LT(click->Length(), 0.3);
}

}  // namespace
}  // namespace effects
