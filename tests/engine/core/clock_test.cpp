/*
 * Checks that a time scale of zero holds scaled time at 0.5 while unscaled time reaches 0.75 and
 * the frame count still rises.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace engine::core {
namespace {

TEST(ClockTest, TimeScaleStopsScaledTimeButNotRealTime) {
    Clock clock;
    clock.BeginFrame(0.5);
    clock.SetTimeScale(0);
    clock.BeginFrame(0.25);
    EXPECT_DOUBLE_EQ(clock.Time(), 0.5);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime(), 0.75);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(clock.FrameCount(), 2);
}

}  // namespace
}  // namespace engine::core
