#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace engine::core {

// A pseudo-random generator. A default-constructed one takes its seed from Instance(), which is
// seeded from the time at start; so one Random::Instance().Seed(n) in a test makes every
// generator created after it repeatable too. Thread safe (the catalogue shuffle runs on a worker).
class Random {
public:
    static Random& Instance();

    Random();
    explicit Random(uint32_t seed);

    void Seed(uint32_t seed);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty or reversed.
    int Next(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    float NextFloat();
    double NextDouble();
    uint32_t NextSeed();

private:
    std::mutex _mutex;
    std::mt19937 _engine;
};

}  // namespace engine::core
