#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::math {
namespace {

TEST(MathfTest, ApproximatelyUsesARelativeToleranceAndATinyAbsoluteOne) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a;
        float b;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},
        {1.0f, 1.0000005f, true},  // within 1e-6 of the larger
                                   // magnitude
        {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},  // the tolerance grows with the
                                    // values
        {1e6f, 1e6f + 2.0f, false},
        {0.0f, 7 * tiny, true},  // near zero only 8 × the smallest
                                 // float is tolerated
        {0.0f, 9 * tiny, false},
        {0.0f, 1e-30f, false},
        {-2.0f, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(MathfTest, ClampLerpInverseLerpAndMoveTowards) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // an empty range is no division by zero
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);  // never past the target
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 4), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(9, 4), 1.0f);
}

// A critically damped spring from rest: x(t) = target + (x0 − target)(1 + ωt)e^(−ωt), ω = 2 / T.
// The cheap exponential is good to well under a percent at frame-sized steps.
TEST(MathfTest, SmoothDampFollowsACriticallyDampedSpringWithoutOvershoot) {
    const float smoothTime = 0.3f;
    const float dt = 1.0f / 60;
    float position = 0;
    float velocity = 0;
    float previous = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        position = Mathf::SmoothDamp(position, 100, velocity, smoothTime, Mathf::kInfinity, dt);
        ASSERT_GE(position, previous) << "frame " << frame;  // approaches monotonically
        ASSERT_LE(position, 100.0f) << "frame " << frame;    // never overshoots
        previous = position;
        if (frame == 18 || frame == 60) {
            double omegaT = 2.0 / smoothTime * frame * dt;
            double expected = 100 - 100 * (1 + omegaT) * std::exp(-omegaT);
            EXPECT_NEAR(position, expected, 0.5) << "frame " << frame;
        }
    }
    EXPECT_NEAR(position, 100, 0.05);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float velocity = 0;
    float position = 0;
    for (int frame = 0; frame < 30; ++frame) {
        float next = Mathf::SmoothDamp(position, 1000, velocity, 0.1f, 50, 0.1f);
        EXPECT_LE(next - position, 50 * 0.1f + 1e-3f);
        position = next;
    }
    // Three seconds at no more than 50 per second, yet steadily on the way.
    EXPECT_GT(position, 60);
    EXPECT_LE(position, 150);
}

}  // namespace
}  // namespace engine::math
