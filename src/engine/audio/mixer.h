#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

// Interleaved 16-bit samples at the device's format (see AudioSystem), shared by a clip and
// every channel that plays it, so that freeing the clip mid-play frees nothing still being read.
using Samples = std::vector<int16_t>;
using SamplesPtr = std::shared_ptr<const Samples>;

// Sums the playing channels into one buffer. Not locked: the audio system calls it with the
// device locked, and a test may drive one of its own without a device.
class Mixer {
public:
    static constexpr int kFirstChannels = 16;
    static constexpr int kMostChannels = 64;

    Mixer();

    // Starts the samples on a free channel at the volume (0..1); the play's id, or 0 when every
    // channel is busy.
    uint64_t Play(SamplesPtr samples, float volume);
    // False once the play ended, was halted or never was.
    bool IsPlaying(uint64_t play) const;
    void Halt(uint64_t play);
    void HaltAll();
    // Halts all and goes back to the first channel count; ids stay unique across resets.
    void Reset();

    int ChannelCount() const { return _channelCount; }
    int PlayingCount() const;
    // Doubles the channels up to the limit; false at the limit.
    bool GrowChannels();

    // Scales every channel (0..1).
    void SetMasterVolume(float volume) { _masterVolume = volume; }
    float MasterVolume() const { return _masterVolume; }

    // Fills out[0..count) with the sum of the playing channels, each scaled by its volume and the
    // master volume, clipped to 16 bits; advances them and frees the ones that end.
    void Mix(int16_t* out, int count);

private:
    struct Channel {
        SamplesPtr samples;  // null: free
        size_t position = 0;
        float volume = 1;
        uint64_t play = 0;
    };
    std::vector<Channel> _channels;
    int _channelCount = kFirstChannels;
    uint64_t _lastPlay = 0;
    float _masterVolume = 1;
    std::vector<float> _sum;
};

}  // namespace engine::audio
