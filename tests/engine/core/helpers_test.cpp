/*
 * Tests three small helpers: approximate float comparison, case-insensitive ASCII text and the
 * random generator. The first two run tables of cases, while the generator is checked for
 * repeatable sequences and for the bounds of its draws. Two pieces of process-wide state are
 * touched, the C locale and the shared Random instance.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/approximately.h"
#include "engine/core/ascii.h"
#include "engine/core/random.h"

namespace engine::core {
namespace {

TEST(ApproximatelyTest, ComparesRelativelyAndNearZeroAbsolutely) {
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* why;
        float a, b;
        bool expected;
    };
    // The tolerance grows with the values: near 1e6 it is about 1, so a gap of 0.5 passes and one
    // of 2 fails. Near zero a fixed bound takes over, and it is exclusive: 7 steps of the smallest
    // float pass, 8 do not.
    const Case cases[] = {
        {"equal", 1.0f, 1.0f, true},
        {"within 1e-6 relative", 1.0f, 1.0000005f, true},
        {"beyond 1e-6 relative", 1.0f, 1.000002f, false},
        {"large values compare relatively", 1e6f, 1e6f + 0.5f, true},
        {"large values, too far", 1e6f, 1e6f + 2.0f, false},
        {"near zero: below 8 x the smallest float", 0.0f, 7 * tiny, true},
        {"near zero: 8 x the smallest float", 0.0f, 8 * tiny, false},
        {"signed zeros", 0.0f, -0.0f, true},
        {"opposite signs", -2.0f, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Approximately(c.a, c.b), c.expected);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Approximately(c.b, c.a), c.expected);
    }
}

TEST(AsciiTest, IgnoresTheCaseOfAsciiLettersOnlyWhateverTheLocale) {
    std::setlocale(LC_ALL, "tr_TR.UTF-8");  // if present, must change nothing
    struct Case {
        const char* a;
        const char* b;
        bool expected;
    };
    const Case cases[] = {
        {"AddonNameFileKey", "addonnamefilekey", true},
        {"ImageKeys", "IMAGEKEYS", true},
        {"ImageKeys", "ImageKey", false},
        {"I", "i", true},
        {"[", "{", false},  // 0x5B and 0x7B differ by the case bit but are not letters
        {"@", "`", false},
        {"Ä", "ä", false},  // not ASCII
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.expected);
    }
    EXPECT_EQ(ToLowerAscii("Versions ÄÖ"), "versions ÄÖ");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(RandomTest, ASeedMakesTheSequenceAndLaterGeneratorsRepeatable) {
    // Reseeding the shared instance on entry makes both calls start from the same state.
    auto draw = [] {
        Random::Instance().Seed(1234);
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Instance().Next(0, 1000));
        }
        Random created;  // seeded from the instance
        values.push_back(created.Next(0, 1000));
        return values;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(RandomTest, DrawsStayInTheirRangesAndCoverThem) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is exclusive: the possible values are -2 to 2, the five counted below,
        // and 1000 draws make missing one practically impossible.
        int value = random.Next(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
        float f = random.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.Next(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(random.Next(5, 1), 5);
    // The width of this range does not fit in an int, so computing it in plain int arithmetic
    // would overflow.
    int wide = random.Next(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine::core
