#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tools::make_sample_bucket {

// A small deterministic generator (SplitMix64). The standard library's distributions differ
// between implementations, so a seed would not give the same bucket everywhere; these draws do.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    // A generator for one sub-task (an item, a picture) that does not depend on how many draws
    // other sub-tasks made, so items can be made in parallel and in any order.
    static Random ForStream(std::uint64_t seed, std::uint64_t stream, std::string_view purpose);

    std::uint64_t Next();
    // Uniform in [low, high], both inclusive.
    int Int(int low, int high);
    // Uniform in [0, 1).
    double Unit();
    double Real(double low, double high);
    bool Chance(double probability);

    // A value in [0, 1) that depends only on its arguments: per-block shading that stays put.
    static float Hash(std::uint64_t salt, int x, int y);

    template <typename T>
    const T& Pick(std::span<const T> items) {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::uint64_t _state;
};

}  // namespace tools::make_sample_bucket
