/*
 * A mutex-guarded Mersenne Twister supplies raw 32-bit draws, which are shaped into bounded
 * integers and fractions. Default-constructed generators draw their seed from the shared instance,
 * so making one advances that sequence.
 */
#include "engine/core/random.h"

#include <chrono>

#include "engine/core/service_slots.h"

namespace engine::core {

namespace {

uint32_t TimeSeed() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace

Random& Random::Instance() {
    // The seed is passed explicitly because the default constructor calls Instance() itself, which
    // would ask for the service while it is being made.
    return ServiceSlots::Engine().Get<Random>([] { return std::make_unique<Random>(TimeSeed()); });
}

Random::Random() : _engine(Instance().NextSeed()) {}

Random::Random(uint32_t seed) : _engine(seed) {}

void Random::Seed(uint32_t seed) {
    std::lock_guard lock(_mutex);
    _engine.seed(seed);
}

int Random::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Next(5, 8) draws 5, 6 or 7.
    std::lock_guard lock(_mutex);
    // In 64 bits so the full int range does not overflow.
    std::uniform_int_distribution<int64_t> range(minInclusive,
                                                 static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(range(_engine));
}

float Random::NextFloat() {
    std::lock_guard lock(_mutex);
    // 24 random bits: every value is exact in a float and strictly below 1.
    return static_cast<float>(_engine() >> 8) * (1.0f / 16777216.0f);
}

double Random::NextDouble() {
    std::lock_guard lock(_mutex);
    // The first draw fills bits 21 to 52, the second bits 0 to 20.
    uint64_t bits = (static_cast<uint64_t>(_engine()) << 21) ^ (_engine() >> 11);
    return static_cast<double>(bits & ((uint64_t{1} << 53) - 1)) * (1.0 / 9007199254740992.0);
}

uint32_t Random::NextSeed() {
    std::lock_guard lock(_mutex);
    return _engine();
}

}  // namespace engine::core
