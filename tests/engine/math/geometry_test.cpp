/*
 * Pins down the conventions of the 2D math types with small hand-checked numbers: clamped and
 * unclamped interpolation, half-open rectangles, and transforms that rotate counter-clockwise in
 * degrees and compose from right to left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/affine2.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine::math {
namespace {

TEST(Vector2Test, LengthsDirectionsAndInterpolation) {
    Vector2 v{3, 4};
    EXPECT_FLOAT_EQ(v.Length(), 5);
    EXPECT_FLOAT_EQ(v.SqrMagnitude(), 25);
    EXPECT_EQ(v.Normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2().Normalized(), Vector2::Zero());  // no division by zero
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.25f), Vector2(2.5f, 5));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2), Vector2(10, 20));  // clamped
    EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {10, 20}, 2), Vector2(20, 40));
    EXPECT_EQ(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15));  // component-wise
}

TEST(RectTest, ContainsIsHalfOpenAndTouchingRectsDoNotOverlap) {
    Rect rect = Rect::FromMinMax({10, 20}, {30, 60});
    // FromMinMax takes two corners while the constructor takes a corner and a size: 30 − 10 = 20
    // wide and 60 − 20 = 40 high.
    EXPECT_EQ(rect, Rect(10, 20, 20, 40));
    EXPECT_EQ(rect.Center(), Vector2(20, 40));
    EXPECT_TRUE(rect.Contains({10, 20}));   // min edges belong to the rect
    EXPECT_FALSE(rect.Contains({30, 40}));  // max edges do not
    EXPECT_FALSE(rect.Contains({20, 60}));
    EXPECT_TRUE(rect.Contains({29.99f, 59.99f}));
    // The two share only the small area from 29 to 30 in x and 59 to 60 in y.
    EXPECT_TRUE(rect.Overlaps(Rect(29, 59, 5, 5)));
    EXPECT_FALSE(rect.Overlaps(Rect(30, 20, 5, 5)));   // shares the right edge only
    EXPECT_FALSE(rect.Overlaps(Rect(10, 0, 20, 20)));  // shares the bottom edge only
}

TEST(Affine2Test, RotationIsCounterClockwiseAndProductsApplyRightFirst) {
    Affine2 quarter = Affine2::Rotate(90);
    EXPECT_EQ(quarter.Apply({1, 0}), Vector2(0, 1));
    EXPECT_EQ(Affine2::Rotate(-90).Apply({1, 0}), Vector2(0, -1));
    // 450 is one full turn plus 90 degrees.
    EXPECT_EQ(Affine2::Rotate(450).Apply({1, 0}), Vector2(0, 1));

    Vector2 p = Vector2(1, 0);
    // The right factor acts first: (1, 0) moves to (11, 0), then turns to (0, 11). In the swapped
    // product below it turns to (0, 1), then moves to (10, 1).
    Affine2 moveThenTurn = quarter * Affine2::Translate({10, 0});
    EXPECT_EQ(moveThenTurn.Apply(p), Vector2(0, 11));
    Affine2 turnThenMove = Affine2::Translate({10, 0}) * quarter;
    EXPECT_EQ(turnThenMove.Apply(p), Vector2(10, 1));

    Vector2 turned = Affine2::Rotate(30).Apply({2, 0});
    EXPECT_NEAR(turned.x, std::sqrt(3.0f), 1e-6);
    EXPECT_NEAR(turned.y, 1, 1e-6);
    EXPECT_NEAR(Affine2::Rotate(30).RotationDegrees(), 30, 1e-4);
}

TEST(Affine2Test, InverseUndoesTheTransformAndACollapsedOneHitsNothing) {
    Affine2 transform = Affine2::TranslateRotateScale({5, -3}, 37, {2, 0.5f});
    Vector2 point{7, 11};
    Vector2 back = transform.Inverse().Apply(transform.Apply(point));
    EXPECT_NEAR(back.x, point.x, 1e-4);
    EXPECT_NEAR(back.y, point.y, 1e-4);

    // A zero x scale cannot be undone, so the inverse yields NaN in x. Ordered comparisons with
    // NaN are false, which is why even a huge rectangle around the origin does not contain the
    // point.
    Affine2 collapsed = Affine2::Scale({0, 1});
    Vector2 local = collapsed.Inverse().Apply({0, 0});
    EXPECT_TRUE(std::isnan(local.x));
    EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).Contains(local));
}

}  // namespace
}  // namespace engine::math
