#pragma once

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace catalogue {

// Forward Fisher–Yates: for i = 0 … n−2, swap element i with a uniform j in [i, n−1].
class ListShuffle {
public:
    // A fresh generator seeded from Random::Instance() (time-seeded; a test seeds the instance).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::core::Random random;
        Shuffle(list, random);
    }

    // The swaps are made on the elements' places, then every element is moved once to where they
    // sent it: an index entry is a few hundred bytes, and three moves a swap over 100,000 of them
    // in random order cost tens of milliseconds at start.
    // The shuffle of `count` elements as places: element i of the result is element source[i]
    // of the list (the same draws as Shuffle).
    static std::vector<uint32_t> Sources(size_t count, engine::core::Random& random) {
        std::vector<uint32_t> source(count);
        std::iota(source.begin(), source.end(), 0u);
        const int size = static_cast<int>(count);
        for (int i = 0; i < size - 1; ++i) {
            int j = random.Next(i, size);
            if (j != i) {
                std::swap(source[i], source[j]);
            }
        }
        return source;
    }

    template <class T>
    static void Shuffle(std::vector<T>& list, engine::core::Random& random) {
        const int count = static_cast<int>(list.size());
        if (count < 2) {
            return;
        }
        std::vector<uint32_t> source = Sources(list.size(), random);
        // One cycle of the permutation at a time; a place is marked done by pointing at itself.
        for (uint32_t start = 0; start < source.size(); ++start) {
            if (source[start] == start) {
                continue;
            }
            T held = std::move(list[start]);
            uint32_t place = start;
            while (source[place] != start) {
                const uint32_t from = source[place];
                list[place] = std::move(list[from]);
                source[place] = place;
                place = from;
            }
            list[place] = std::move(held);
            source[place] = place;
        }
    }
};

}  // namespace catalogue
