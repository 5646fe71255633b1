/*
 * Checks a keyframe curve against values worked out by hand: cubic Hermite interpolation between
 * keys, the end values held outside them, and zero for a curve without keys. One table drives
 * evaluation, and a second test covers how keys are ordered and how the last one sets the span.
 */
#include "engine/tween/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::tween {
namespace {

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsTheEndValues) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // An infinite out-tangent has no usable Hermite sum, so such a segment holds its left value up
    // to the next key: at 0.9 the result is still 2, not something near 5.
    const float infinity = std::numeric_limits<float>::infinity();
    // Keys are written as time, value, in-tangent, out-tangent. A segment uses the left key's
    // out-tangent and the right key's in-tangent. In the stretched case time 1 of 4 is the
    // fraction 0.25, so the value is 2 · 0.15625 = 0.3125.
    const Case cases[] = {
        {"linear, inside", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear, before the first key", AnimationCurve::Linear(0, 0, 2, 10), -1, 0},
        {"linear, after the last key", AnimationCurve::Linear(0, 0, 2, 10), 5, 10},
        {"ease-in-out, midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        // Flat tangents: h01(0.25) = −2·0.25³ + 3·0.25² = 0.15625 (slow start)
        {"ease-in-out, a quarter in", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease-in-out, stretched span", AnimationCurve::EaseInOut(0, 0, 4, 2), 1, 0.3125f},
        // Out-tangent 3 at (0, 0), in-tangent 0 at (1, 1): h10(0.5)·3 + h01(0.5) = 0.375 + 0.5
        {"explicit tangents", AnimationCurve({{0, 0, 0, 3}, {1, 1, 0, 0}}), 0.5f, 0.875f},
        {"infinite tangent steps", AnimationCurve({{0, 2, 0, infinity}, {1, 5, 0, 0}}), 0.9f, 2},
        // Segment (1, 1)–(3, 0), s = 0.5, dt = 2: 0.5·1 + 0.125·2·1 + 0.5·0 − 0.125·2·(−0.5)
        {"three keys, tangents scale with the segment's length",
         AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}, {3, 0, -0.5f, -0.5f}}), 2, 0.875f},
        {"keys given out of order", AnimationCurve({{1, 10, 0, 0}, {0, 0, 0, 0}}), 0.5f, 5},
        {"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7},
        {"one key", AnimationCurve({{2, 4, 0, 0}}), 0, 4},
        {"no keys", AnimationCurve(), 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5);
    }
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndTheLastKeyTimeIsTheSpan) {
    AnimationCurve curve;
    EXPECT_EQ(curve.LastKeyTime(), 0);
    curve.AddKey({2, 1, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({1, 0.5f, 0, 0});
    // Stops the test on a wrong count, because the lines below index into the list.
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0);
    EXPECT_EQ(curve.Keys()[1].time, 1);
    EXPECT_EQ(curve.LastKeyTime(), 2);
    EXPECT_EQ(AnimationCurve::Linear(3, 3, 3, 9).Keys().size(), 1u);  // a zero span: one key
}

}  // namespace
}  // namespace engine::tween
