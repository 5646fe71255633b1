#pragma once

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

    template <class T>
    static void Shuffle(std::vector<T>& list, engine::core::Random& random) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = random.Next(i, count);
            if (j != i) {
                std::swap(list[i], list[j]);
            }
        }
    }
};

}  // namespace catalogue
