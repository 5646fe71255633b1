/*
 * Checks the sound engine from decoding a file to mixing plays into the output. The fixture writes
 * its own sound files and opens AudioSystem, then plays clips through AudioSource objects that
 * share one mixer, which SDL's audio thread empties in its own time; tests that depend on that
 * thread wait for a condition with a deadline. Where exact samples matter, a test makes its own
 * Mixer and calls Mix itself, so nothing runs in the background. Samples are held through shared
 * pointers, which is what lets a play outlive its clip.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// A mono 16-bit WAV of a sine tone, long enough to still sound while the test looks.
void WriteTone(const std::filesystem::path& path, double seconds) {
    const int rate = 22050;
    const int samples = static_cast<int>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian
    // host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // Counts the 36 header bytes after this field and 2 bytes per sample: two seconds are 44100
    // samples, 88200 bytes of data and a size of 88236.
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
        // A 440 Hz wave with a peak of 8000, the value that the decoding test looks for. The cast
        // to int16_t comes first because a negative double cannot go straight to an unsigned type.
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
}

// A mono Ogg Vorbis sine tone at a quarter of full scale.
void WriteOggTone(const std::filesystem::path& path, double seconds) {
    const int rate = 22050;
    vorbis_info info;
    vorbis_info_init(&info);
    // A failed ASSERT returns from this function only, so SetUp would go on with the next file.
    ASSERT_EQ(vorbis_encode_init_vbr(&info, 1, rate, 0.4f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    // Each structure is built on the one before, info then dsp then block, and they are cleared at
    // the end in the opposite order.
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::ofstream out(path, std::ios::binary);
    ogg_page page;
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream opens with three header packets, in this order: identification, comments and
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing writes a page even when it is not full, so the audio begins on a page of its own,
    // as Ogg Vorbis demands.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage();
    }
    // Moves whatever the encoder has ready from block to packet to page. A chunk of input may
    // yield no block at all, and a page comes out only once enough packets have gathered, so each
    // stage loops until it runs dry.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                }
            }
        }
    };
    const int total = static_cast<int>(seconds * rate);
    for (int done = 0; done < total;) {
        // One second is 22050 samples: 21 chunks of 1024 and a last one of 546.
        const int count = std::min(1024, total - done);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            // The phase counts from the start of the tone, not of the chunk, so the wave runs on
            // without a jump from one chunk to the next.
            buffer[0][i] = 0.25f * static_cast<float>(std::sin((done + i) * 2 * M_PI * 440 / rate));
        }
        vorbis_analysis_wrote(&dsp, count);
        done += count;
        drain();
    }
    // Zero samples tell the encoder that the input has ended, so the drain after it brings out the
    // remaining blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // The last page is rarely full, and pageout alone would leave it unwritten.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage();
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

int Peak(const Samples& samples) {
    int peak = 0;
    for (int16_t sample : samples) {
        // As an int, -32768 turns into 32768, which 16 bits could not hold.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// Waits for a condition that SDL's audio thread brings about; false after a generous deadline.
template <class Condition>
bool WaitFor(Condition condition) {
    const Uint64 deadline = SDL_GetTicks64() + 20000;
    // The condition is tested before the clock, so one that is already met returns at once. The
    // short delay leaves the processor to the audio thread.
    while (!condition()) {
        if (SDL_GetTicks64() > deadline) {
            return false;
        }
        SDL_Delay(1);
    }
    return true;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver that the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // run alone, not only under ctest
        // One folder per process: ctest runs the cases of this file side by side.
        folder = std::filesystem::temp_directory_path() /
                 ("addon-audio-tests-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        WriteTone(folder / "tone.wav", 2.0);
        WriteTone(folder / "blip.wav", 0.01);
        WriteOggTone(folder / "tone.ogg", 1.0);
        // The three bad files fail at different depths: one has no known signature, one has the
        // RIFF and WAVE marks with nonsense behind them, and one has just the Ogg mark.
        std::ofstream(folder / "notes.wav") << "not a sound";
        std::ofstream(folder / "broken.wav") << "RIFF\x10\x01\x01\x01WAVEfmt nonsense";
        std::ofstream(folder / "broken.ogg") << "OggS but nothing after it";
        ASSERT_TRUE(AudioSystem::Instance().Open()) << AudioSystem::Instance().LastError();
        // The volume survives closing the system, so one left by an earlier test in this process
        // is put back to full.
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
    AudioSource other;
    EXPECT_TRUE(source.PlayOneShot(clip));
    EXPECT_TRUE(source.PlayOneShot(clip));
    EXPECT_TRUE(other.PlayOneShot(clip));
    EXPECT_EQ(source.PlayingCount(), 2);
    // Counts across sources: two plays from the first and one from the other.
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 3);
    source.Stop();  // only its own plays
    EXPECT_EQ(source.PlayingCount(), 0);
    EXPECT_EQ(other.PlayingCount(), 1);
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 1);
}

TEST_F(AudioTest, TheDevicePullsPlaysToTheirEndAndSourcesForgetThem) {
    const AudioClipPtr blip = AudioClip::Load(folder / "blip.wav");
    ASSERT_NE(blip, nullptr);
    AudioSource source;
    ASSERT_TRUE(source.PlayOneShot(blip));
    // The play ends on another thread at a moment the test cannot fix, so it waits instead of
    // counting milliseconds.
    EXPECT_TRUE(WaitFor([&] { return source.PlayingCount() == 0; }));
    EXPECT_EQ(AudioSystem::Instance().PlayingCount(), 0);
    EXPECT_TRUE(source.PlayOneShot(blip));  // its channel is free again
}

TEST_F(AudioTest, WavAndOggDecodeToTheDevicesFormat) {
    // Both tones are mono at 22,050 Hz; the device's stereo at 44,100 Hz repeats each sample on
    // both sides. Vorbis is lossy, so its peak is near, not at, the written one.
    const struct {
        const char* name;
        double seconds;
        int peak;
    } cases[] = {{"tone.wav", 2.0, 8000}, {"tone.ogg", 1.0, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const AudioClipPtr clip = AudioClip::Load(folder / c.name, &error);
        ASSERT_NE(clip, nullptr) << error;
        ASSERT_NE(clip->Samples(), nullptr);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.05);
        const Samples& samples = *clip->Samples();
        EXPECT_NEAR(Peak(samples), c.peak, c.peak * 0.1);
        // Left and right samples alternate, so each step of two compares the sides of one moment.
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            ASSERT_EQ(samples[i], samples[i + 1]) << i;
        }
    }
}

TEST(MixerTest, TheMixHoldsEachPlaysSamplesAtItsVolumeAndTheMasterVolume) {
    auto ramp = std::make_shared<Samples>();
    // The ramp runs from -10000 to 9900 in steps of 100 and starts over after 200 samples.
    for (int i = 0; i < 3000; ++i) {
        ramp->push_back(static_cast<int16_t>((i % 200 - 100) * 100));
    }
    Mixer mixer;
    mixer.SetMasterVolume(0.5f);
    const uint64_t play = mixer.Play(ramp, 0.5f);
    ASSERT_NE(play, 0u);
    // The buffer starts with ones, and the second pass gets the first pass's output back, so Mix
    // has to overwrite what is there, silence included, and not add to it.
    std::vector<int16_t> out(2048, 1);
    std::vector<int16_t> mixed;
    // Two passes give 4096 samples for a ramp of 3000. The play crosses the border between
    // buffers, ends 952 samples into the second and leaves 1096 zeros.
    for (int pass = 0; pass < 2; ++pass) {
        mixer.Mix(out.data(), static_cast<int>(out.size()));
        mixed.insert(mixed.end(), out.begin(), out.end());
    }
    for (size_t i = 0; i < mixed.size(); ++i) {
        // The two volumes multiply: 0.5 * 0.5 = 0.25. The ramp holds multiples of 100, so a
        // quarter is a whole number and rounding cannot blur the comparison.
        const int expected =
            i < ramp->size() ? static_cast<int>(std::lround((*ramp)[i] * 0.25)) : 0;
        ASSERT_EQ(mixed[i], expected) << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(play));
    EXPECT_EQ(mixer.PlayingCount(), 0);
}

TEST(MixerTest, PlaysSumAndTheSumIsClippedTo16Bits) {
    const auto loud = std::make_shared<Samples>(Samples{30000, -30000, 1000, -20000});
    // At full volume 30000 twice is 60000, cut to 32767, and -20000 twice is cut to -32768. At
    // half volume each play adds 15000, so the sum of 30000 passes uncut: the limit applies to the
    // sum after the volumes.
    const struct {
        float volume;
        std::vector<int16_t> expected;
    } cases[] = {
        {1.0f, {32767, -32768, 2000, -32768}},
        {0.5f, {30000, -30000, 1000, -20000}},
        {0.0f, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        Mixer mixer;
        ASSERT_NE(mixer.Play(loud, c.volume), 0u);
        ASSERT_NE(mixer.Play(loud, c.volume), 0u);
        // True at volume 0 as well: a silent play still takes a channel.
        EXPECT_EQ(mixer.PlayingCount(), 2);
        std::vector<int16_t> out(4);
        mixer.Mix(out.data(), 4);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(AudioTest, AClipFreedWhilePlayingIsStillMixedWhole) {
    AudioClipPtr clip = AudioClip::Load(folder / "blip.wav");
    ASSERT_NE(clip, nullptr);
    // A full copy, because the clip's own samples are gone by the time the result is compared.
    const Samples expected = *clip->Samples();
    // A weak pointer watches the samples without keeping them alive, so it shows when the last
    // owner lets go.
    const std::weak_ptr<const Samples> samples = clip->Samples();
    Mixer mixer;
    const uint64_t play = mixer.Play(clip->Samples(), 1);
    ASSERT_NE(play, 0u);
    clip.reset();
    EXPECT_FALSE(samples.expired());  // the channel holds them
    std::vector<int16_t> out(expected.size());
    mixer.Mix(out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(samples.expired());  // and lets go when the play ends

    // On the device too: the freed clip's play sounds to its end.
    clip = AudioClip::Load(folder / "blip.wav");
    AudioSource source;
    ASSERT_TRUE(source.PlayOneShot(clip));
    const std::weak_ptr<const Samples> playing = clip->Samples();
    clip.reset();
    // Here the audio thread runs the play, so the samples go at some later moment and the test has
    // to wait for it.
    EXPECT_TRUE(WaitFor([&] { return playing.expired(); }));
    EXPECT_EQ(source.PlayingCount(), 0);
}

TEST_F(AudioTest, MoreOneShotsThanChannelsGrowTheMixer) {
    const AudioClipPtr clip = AudioClip::Load(folder / "tone.wav");
    ASSERT_NE(clip, nullptr);
    AudioSource source;
    const int channels = AudioSystem::Instance().ChannelCount();
    // Three plays more than there are channels at the start, so the last three succeed only if the
    // mixer grows.
    for (int i = 0; i < channels + 3; ++i) {
        EXPECT_TRUE(source.PlayOneShot(clip)) << i;
    }
    EXPECT_EQ(source.PlayingCount(), channels + 3);
    // Plays until one is refused at the mixer's limit. For the counts below to match, the limit
    // has to be reached before the first two-second tone ends.
    while (source.PlayOneShot(clip)) {
    }
    EXPECT_EQ(AudioSystem::Instance().ChannelCount(), Mixer::kMostChannels);
    EXPECT_EQ(source.PlayingCount(), Mixer::kMostChannels);
}

TEST_F(AudioTest, ListenerVolumeRoundTripsAndDrivesTheMixer) {
    for (float volume : {0.0f, 0.37f, 1.0f}) {
        AudioListener::SetVolume(volume);
        EXPECT_EQ(AudioListener::Volume(), volume);
        EXPECT_EQ(AudioSystem::Instance().MasterVolume(), volume);
    }
    // Values outside 0 to 1 are pulled to the nearer end: 3 becomes 1 and -1 becomes 0.
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::Volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::Volume(), 0);
}

TEST_F(AudioTest, BadFilesGiveAClearErrorAndNoClip) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"absent.wav", "Sound file not found"},
        {"notes.wav", "Not a WAV or OGG sound"},
        {"broken.wav", "Cannot decode sound"},
        {"broken.ogg", "Cannot decode sound"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Failure is a null clip plus a message that holds both the reason and the file's name.
        EXPECT_EQ(AudioClip::Load(folder / c.name, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    AudioSource source;
    // A null clip is refused with false, so a caller whose load failed may still pass the result
    // on.
    EXPECT_FALSE(source.PlayOneShot(nullptr));
}

TEST_F(AudioTest, ThePackagedTapSoundIsAShortClick) {
    // The variable names the asset folder; without it, the path is taken relative to the working
    // directory.
    const char* assets = std::getenv("ADDON_ASSETS_DIR");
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
    // Copied into a string, because the setenv below may invalidate the text that getenv returned.
    const std::string saved = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    core::LogCapture log;
    EXPECT_FALSE(AudioSystem::Instance().Open());
    // The working driver is put back right after the failed attempt, since the end of the test
    // opens the system again.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // A missing device is a single line at Info level and no error, as the app can run without
    // sound.
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.CountContaining(core::LogLevel::Info, "Sound is off"), 1u);

    // Clips still load (and are checked), plays do nothing, the volume is kept for later.
    const AudioClipPtr clip = AudioClip::Load(folder / "tone.wav");
    ASSERT_NE(clip, nullptr);
    std::string error;
    EXPECT_EQ(AudioClip::Load(folder / "notes.wav", &error), nullptr);
    AudioSource source;
    // The clip itself is valid, so the refusal comes from the closed system.
    EXPECT_FALSE(source.PlayOneShot(clip));
    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::Volume(), 0.25f);

    // Opening again has to apply the volume that was set while there was no device.
    ASSERT_TRUE(AudioSystem::Instance().Open());
    EXPECT_EQ(AudioSystem::Instance().MasterVolume(), 0.25f);
}

}  // namespace
}  // namespace engine::audio
