/*
 * Sound plays on a fixed set of channels, and a channel is in use exactly while its samples
 * pointer is set. Play claims a free channel and hands out an id, by which IsPlaying and Halt find
 * the channel again. Mix moves each channel's position on until its samples run out, then clears
 * the channel for reuse.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

// All 64 channels exist from the start, so growing only raises the count that Play searches and
// never moves a channel.
Mixer::Mixer() : _channels(kMostChannels) {}

uint64_t Mixer::Play(SamplesPtr samples, float volume) {
    if (samples == nullptr || samples->empty()) {
        return 0;
    }
    for (int i = 0; i < _channelCount; ++i) {
        Channel& channel = _channels[i];
        if (channel.samples == nullptr) {
            channel.samples = std::move(samples);
            channel.position = 0;
            channel.volume = volume;
            // Counted up before use, so the first id is 1 and 0 stays free to mean no play.
            channel.play = ++_lastPlay;
            return channel.play;
        }
    }
    return 0;
}

bool Mixer::IsPlaying(uint64_t play) const {
    return play != 0 && std::any_of(_channels.begin(), _channels.end(), [&](const Channel& c) {
               return c.play == play && c.samples != nullptr;
           });
}

void Mixer::Halt(uint64_t play) {
    for (Channel& channel : _channels) {
        // Free channels hold play 0, so 0 must match nothing.
        if (play != 0 && channel.play == play) {
            channel = Channel();
        }
    }
}

void Mixer::HaltAll() {
    std::fill(_channels.begin(), _channels.end(), Channel());
}

void Mixer::Reset() {
    HaltAll();
    _channelCount = kFirstChannels;
}

int Mixer::PlayingCount() const {
    return static_cast<int>(std::count_if(_channels.begin(), _channels.end(),
                                          [](const Channel& c) { return c.samples != nullptr; }));
}

bool Mixer::GrowChannels() {
    if (_channelCount >= kMostChannels) {
        return false;
    }
    _channelCount = std::min(kMostChannels, _channelCount * 2);
    return true;
}

void Mixer::Mix(int16_t* out, int count) {
    if (count <= 0) {
        return;
    }
    const size_t length = static_cast<size_t>(count);
    _sum.assign(length, 0.0f);  // grows once to the device's buffer, then reuses it
    for (Channel& channel : _channels) {
        if (channel.samples == nullptr) {
            continue;
        }
        const Samples& samples = *channel.samples;
        // Cannot underflow: Play refuses empty samples and a channel that reaches its end is
        // cleared below.
        const size_t n = std::min(length, samples.size() - channel.position);
        const int16_t* from = samples.data() + channel.position;
        const float gain = channel.volume * _masterVolume;
        for (size_t i = 0; i < n; ++i) {
            _sum[i] += from[i] * gain;
        }
        channel.position += n;
        if (channel.position >= samples.size()) {
            channel = Channel();
        }
    }
    for (size_t i = 0; i < length; ++i) {
        // Clipped after summing, so two channels at 30000 give 32767 instead of wrapping round.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(_sum[i], -32768.0f, 32767.0f)));
    }
}

}  // namespace engine::audio
