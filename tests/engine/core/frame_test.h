#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/task_frame_allocator.h"
#include "engine/core/worker_pool.h"

namespace engine::core {

// A fresh clock and frame queue per test, frames simulated the way the frame loop runs them, and
// a check that every coroutine frame a test created is gone at its end.
class FrameTest : public ::testing::Test {
protected:
    // 1/64 s: a binary fraction, so sums of frame times are exact.
    static constexpr double FrameTime = 1.0 / 64;

    void SetUp() override {
        Clock::Instance().Reset();
        SynchronizationContext::FrameThread().BindToCurrentThread();
        SynchronizationContext::FrameThread().Clear();
        _framesAtStart = TaskFrameAllocator::LiveCount();
    }

    void TearDown() override {
        WorkerPool::Instance().WaitIdle();
        SynchronizationContext::FrameThread().Clear();
        EXPECT_EQ(TaskFrameAllocator::LiveCount(), _framesAtStart)
            << "a coroutine frame outlived its test";
    }

    static void RunFrame(double delta = FrameTime) {
        Clock::Instance().BeginFrame(delta);
        SynchronizationContext::FrameThread().Drain();
    }

    // Runs frames (letting worker jobs finish before each) until done() or maxFrames ran.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 100) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            WorkerPool::Instance().WaitIdle();
            RunFrame();
        }
        return done();
    }

    // Frames until the unscaled time has advanced by `seconds`.
    static void RunFor(double seconds) {
        double end = Clock::Instance().UnscaledTime() + seconds;
        while (Clock::Instance().UnscaledTime() < end) {
            RunFrame();
        }
    }

private:
    int64_t _framesAtStart = 0;
};

}  // namespace engine::core
