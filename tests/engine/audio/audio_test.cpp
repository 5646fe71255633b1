/*
 * Checks the audio layer against the real mixer: clips load from files, sources play them as
 * overlapping one-shots, and the listener's volume sets the mixer's master volume. The fixture
 * picks SDL's dummy driver unless one is set already, writes a good tone and a broken file, then
 * opens the system. The last test closes the system and makes opening fail, to show that loading,
 * playing and volume calls still work without a device.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// A mono 16-bit WAV of a sine tone, long enough to still sound while the test looks.
void WriteTone(const std::filesystem::path& path, double seconds) {
    const int rate = 22050;
    const int samples = static_cast<int>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first eight bytes of the file: 36 header bytes and two bytes per
    // sample remain. Two seconds give 44100 samples, 88200 data bytes and a value of 88236.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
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
        // A 440 Hz sine, about 50 samples to a cycle. M_PI makes the product a double before the
        // division by rate, so nothing is cut to a whole number.
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, which is when the driver is chosen. The last argument of 0 keeps
        // a driver that the caller has already set.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // run alone, not only under ctest
        // One folder per process: ctest runs the cases of this file side by side.
        folder = std::filesystem::temp_directory_path() /
                 ("addon-audio-tests-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        WriteTone(folder / "tone.wav", 2.0);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(folder / "notes.wav") << "not a sound";
        ASSERT_TRUE(AudioSystem::Instance().Open()) << AudioSystem::Instance().LastError();
        // The volume is static and outlives a test; the volume test, for one, leaves it at 0.
        AudioListener::SetVolume(1);
    }
    void TearDown() override {
        AudioSystem::Instance().Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};

TEST_F(AudioTest, OneShotsOverlap) {
    std::string error;
    const AudioClipPtr clip = AudioClip::Load(folder / "tone.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->Length(), 2.0, 0.05);
    AudioSource source;
    EXPECT_TRUE(source.PlayOneShot(clip));
    EXPECT_TRUE(source.PlayOneShot(clip));
    EXPECT_EQ(source.PlayingCount(), 2);
    // The system's count covers all sources. It matches the source's own count here because
    // nothing else plays.
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 2);
    source.Stop();
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 0);
}

TEST_F(AudioTest, MoreOneShotsThanChannelsGrowTheMixer) {
    const AudioClipPtr clip = AudioClip::Load(folder / "tone.wav");
    ASSERT_NE(clip, nullptr);
    AudioSource source;
    // Read at run time, so the loop asks for three more plays than there are channels whatever
    // number the mixer opens with.
    const int channels = AudioSystem::Instance().ChannelCount();
    for (int i = 0; i < channels + 3; ++i) {
        EXPECT_TRUE(source.PlayOneShot(clip)) << i;
    }
    EXPECT_EQ(source.PlayingCount(), channels + 3);
}

TEST_F(AudioTest, ListenerVolumeRoundTripsAndDrivesTheMixer) {
    for (float volume : {0.0f, 0.37f, 1.0f}) {
        AudioListener::SetVolume(volume);
        // The exact value must come back, not one rebuilt from the mixer's whole steps: 0.37 of
        // 128 is rounded to 47, and 47 / 128 would read back as about 0.367.
        EXPECT_EQ(AudioListener::Volume(), volume);
        EXPECT_EQ(Mix_MasterVolume(-1), std::lround(volume * MIX_MAX_VOLUME));
    }
    // Values outside 0 to 1 are clamped, so 3 becomes 1 and -1 becomes 0.
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::Volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::Volume(), 0);
}

TEST_F(AudioTest, BadFilesGiveAClearErrorAndNoClip) {
    // One file does not exist and the other exists but holds plain text; both must give a null
    // clip and an error that names the file.
    for (const std::string name : {"absent.wav", "notes.wav"}) {
        std::string error;
        EXPECT_EQ(AudioClip::Load(folder / name, &error), nullptr);
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    AudioSource source;
    EXPECT_FALSE(source.PlayOneShot(nullptr));
}

TEST_F(AudioTest, ThePackagedTapSoundIsAShortClick) {
    const char* assets = std::getenv("ADDON_ASSETS_DIR");
    // Without the variable the path is relative, so the test then has to run from the folder that
    // holds assets.
    const std::filesystem::path path =
        std::filesystem::path(assets != nullptr ? assets : "assets") / "sounds" / "tap.wav";
    std::string error;
    const AudioClipPtr tap = AudioClip::Load(path, &error);
    ASSERT_NE(tap, nullptr) << error;
    EXPECT_NEAR(tap->Length(), 0.030, 0.002);
}

TEST_F(AudioTest, WithoutADeviceTheEngineGoesOnSilently) {
    AudioClipPtr loadedBefore = AudioClip::Load(folder / "tone.wav");
    AudioSystem::Instance().Close();
    loadedBefore.reset();  // a clip may outlive the device it was decoded for
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the setenv call below may invalidate the pointer from getenv.
    const std::string saved = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    core::LogCapture log;
    EXPECT_FALSE(AudioSystem::Instance().Open());
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // A missing device is one Info entry and nothing more, so running without sound does not look
    // like an error.
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.CountContaining(core::LogLevel::Info, "Sound is off"), 1u);

    // Clips still load (and are checked), plays do nothing, the volume is kept for later.
    const AudioClipPtr clip = AudioClip::Load(folder / "tone.wav");
    ASSERT_NE(clip, nullptr);
    std::string error;
    EXPECT_EQ(AudioClip::Load(folder / "notes.wav", &error), nullptr);
    AudioSource source;
    // The clip is valid, so the refusal comes from the closed system and not from the clip.
    EXPECT_FALSE(source.PlayOneShot(clip));
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::Volume(), 0.25f);

    ASSERT_TRUE(AudioSystem::Instance().Open());
    // Opening applies the volume that was set while closed: 0.25 of 128 is 32.
    EXPECT_EQ(Mix_MasterVolume(-1), std::lround(0.25f * MIX_MAX_VOLUME));
}

}  // namespace
}  // namespace engine::audio
