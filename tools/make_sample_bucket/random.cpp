/*
 * Draws come from a 64-bit state that Next advances by a fixed step and scrambles into a result,
 * so a sequence depends only on its seed and the order of calls.
 */
#include "random.h"

namespace tools::make_sample_bucket {

Random Random::ForStream(std::uint64_t seed, std::uint64_t stream, std::string_view purpose) {
    // FNV-1a over the purpose keeps the streams of one item apart.
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : purpose) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    Random mixer(seed ^ (stream * 0x9E3779B97F4A7C15ull) ^ hash);
    // Stream numbers are multiplied by the same constant that Next adds, so unmixed seeds could
    // give overlapping sequences; seeding from mixed output avoids that.
    mixer.Next();
    return Random(mixer.Next());
}

std::uint64_t Random::Next() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Int(int low, int high) {
    // An empty or reversed range gives low and uses up no draw.
    if (high <= low) {
        return low;
    }
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(Next() % span);
}

double Random::Unit() {
    // Keeps 53 bits, a double's full precision, so the result cannot round up to 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double Random::Real(double low, double high) {
    return low + (high - low) * Unit();
}

bool Random::Chance(double probability) {
    return Unit() < probability;
}

float Random::Hash(std::uint64_t salt, int x, int y) {
    // The casts through 32 bits stop a negative y from spilling into x's half.
    Random mixer(salt ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) ^
                 static_cast<std::uint32_t>(y));
    return static_cast<float>(mixer.Next() >> 40) * 0x1.0p-24f;
}

}  // namespace tools::make_sample_bucket
