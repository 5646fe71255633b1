#include "catalogue/list_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

namespace catalogue {
namespace {

std::vector<int> Iota(int n) {
    std::vector<int> list(n);
    std::iota(list.begin(), list.end(), 0);
    return list;
}

TEST(ListShuffleTest, GivesAPermutationAndLeavesShortListsAlone) {
    for (int n : {0, 1, 2, 7, 1000}) {
        SCOPED_TRACE(n);
        auto list = Iota(n);
        ListShuffle::Shuffle(list);
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(n));
    }
}

// Over many runs every element lands in every position, and no position is favoured far beyond
// chance: a shuffle with an off-by-one bound (j < n−1, or j from 0) fails one of the two.
TEST(ListShuffleTest, EveryElementReachesEveryPositionEvenly) {
    constexpr int n = 5;
    constexpr int runs = 20000;
    engine::core::Random random(12345);
    int counts[n][n] = {};
    int identity = 0;
    for (int run = 0; run < runs; ++run) {
        auto list = Iota(n);
        ListShuffle::Shuffle(list, random);
        for (int position = 0; position < n; ++position) {
            ++counts[list[position]][position];
        }
        identity += list == Iota(n);
    }
    const double expected = static_cast<double>(runs) / n;
    for (int element = 0; element < n; ++element) {
        for (int position = 0; position < n; ++position) {
            SCOPED_TRACE(testing::Message() << "element " << element << " position " << position);
            EXPECT_GT(counts[element][position], 0);
            EXPECT_NEAR(counts[element][position], expected, expected * 0.1);
        }
    }
    // The unchanged order is one of 120 and must come up about as often as any other.
    EXPECT_NEAR(identity, runs / 120.0, runs / 120.0 * 0.5);
}

TEST(ListShuffleTest, FreshGeneratorsFollowTheSeededInstance) {
    auto first = Iota(50);
    auto second = Iota(50);
    engine::core::Random::Instance().Seed(7);
    ListShuffle::Shuffle(first);
    engine::core::Random::Instance().Seed(7);
    ListShuffle::Shuffle(second);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Iota(50));
}

// The elements are moved along the cycles of the swaps' permutation rather than swapped: the
// order must be the one the plain swaps give for the same draws, for elements that are only
// movable as much as for numbers.
TEST(ListShuffleTest, MovesElementsWhereThePlainSwapsWould) {
    for (int n : {2, 3, 10, 1000}) {
        for (uint32_t seed : {1u, 99u}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " seed " << seed);
            std::vector<std::string> expected;
            std::vector<std::unique_ptr<std::string>> moved;
            for (int i = 0; i < n; ++i) {
                expected.push_back("item " + std::to_string(i));
                moved.push_back(std::make_unique<std::string>(expected.back()));
            }
            engine::core::Random reference(seed);
            for (int i = 0; i < n - 1; ++i) {
                int j = reference.Next(i, n);
                if (j != i) {
                    std::swap(expected[i], expected[j]);
                }
            }
            engine::core::Random random(seed);
            ListShuffle::Shuffle(moved, random);
            ASSERT_EQ(moved.size(), expected.size());
            for (int i = 0; i < n; ++i) {
                ASSERT_NE(moved[i], nullptr) << "place " << i;
                EXPECT_EQ(*moved[i], expected[i]) << "place " << i;
            }
        }
    }
}

}  // namespace
}  // namespace catalogue
