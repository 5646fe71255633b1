/*
 * Drives Delay and NextFrame through simulated frames and checks when their tasks end, in which
 * order waiters resume and on which thread. A frame first advances the shared Clock and then
 * drains the frame thread's queue; due timers complete in the drain, so moving the clock alone
 * finishes nothing. Cancellation takes a shorter path: Cancel ends the wait itself, and a
 * coroutine waiting on the frame thread resumes inside that call, or in the next drain if another
 * thread cancelled.
 */
#include "engine/core/delay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/cancellation_source.h"
#include "frame_test.h"

namespace engine::core {
namespace {

using namespace std::chrono_literals;
using Trace = std::vector<std::string>;

class DelayTest : public FrameTest {};

TEST_F(DelayTest, AWaitEndsInTheFirstDrainAtItsDueTime) {
    struct Case {
        std::chrono::milliseconds duration;
        int framesUntilDone;  // at 1/64 s per frame; 0 = complete at once
    };
    // A frame lasts 15.625 ms, so 1 ms is already due in the first drain, 250 ms is exactly 16
    // frames and 1000 ms exactly 64. Zero and negative durations must be done before the loop
    // starts.
    const Case cases[] = {{-5ms, 0}, {0ms, 0}, {1ms, 1}, {250ms, 16}, {1000ms, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration.count());
        auto wait = Delay(c.duration);
        int frames = 0;
        // The cap turns a timer that never fires into a failed expectation instead of an endless
        // loop.
        while (!wait.IsDone() && frames < 100) {
            Clock::Instance().BeginFrame(FrameTime);
            EXPECT_FALSE(wait.IsDone()) << "a timer fires in the drain, not in BeginFrame";
            SynchronizationContext::FrameThread().Drain();
            ++frames;
        }
        EXPECT_TRUE(wait.IsCompletedSuccessfully());
        EXPECT_EQ(frames, c.framesUntilDone);
    }
}

TEST_F(DelayTest, TimersRunOnRealTimeWhateverTheTimeScale) {
    Clock::Instance().SetTimeScale(0);
    auto wait = Delay(500ms);
    RunFor(0.5);
    EXPECT_TRUE(wait.IsDone());
    EXPECT_DOUBLE_EQ(Clock::Instance().Time(), 0);
}

// The task and the name are taken by value so that they live in the coroutine frame across the
// suspension; the trace is a reference and must outlive the waiter. A cancelled wait throws out of
// co_await, so nothing is recorded then.
Task<> Record(Task<> wait, std::string name, Trace& trace) {
    co_await wait;
    trace.push_back(name);
}

TEST_F(DelayTest, DueTimersFireInDueOrderAndTiesInTheOrderStarted) {
    Trace trace;
    auto late = Record(Delay(300ms), "late", trace);
    auto early = Record(Delay(100ms), "early", trace);
    auto tieFirst = Record(Delay(200ms), "tie 1", trace);
    auto tieSecond = Record(Delay(200ms), "tie 2", trace);
    RunFrame(1.0);  // all due in one drain
    EXPECT_EQ(trace, (Trace{"early", "tie 1", "tie 2", "late"}));
}

TEST_F(DelayTest, CancellingEndsTheWaitAtOnceNotAtItsDueTime) {
    CancellationSource source;
    Trace trace;
    auto wait = Delay(10s, source.Token());
    auto waiter = Record(wait, "resumed", trace);
    RunFrame();

    source.Cancel();

    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_THROW(wait.Result(), OperationCanceledError);
    EXPECT_TRUE(waiter.IsCanceled()) << "the awaiter got the cancellation error inside Cancel";
    // The cancelled timer must leave the queue as well, or its entry would stay there until the
    // ten seconds had passed.
    EXPECT_EQ(SynchronizationContext::FrameThread().Timers().Count(), 0u);
}

TEST_F(DelayTest, AnAlreadyCancelledTokenGivesACancelledWait) {
    CancellationSource source;
    source.Cancel();
    EXPECT_TRUE(Delay(1s, source.Token()).IsCanceled());
    // A zero delay normally completes at once, so this pins that the token is looked at first.
    EXPECT_TRUE(Delay(0ms, source.Token()).IsCanceled());
}

TEST_F(DelayTest, AFinishedWaitLeavesNothingRegisteredWithItsToken) {
    CancellationSource source;
    auto wait = Delay(100ms, source.Token());
    // Seven frames run: six reach only 93.75 ms, the seventh 109.375 ms.
    RunFor(0.1);
    ASSERT_TRUE(wait.IsCompletedSuccessfully());
    source.Cancel();  // nothing left to cancel
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

// The shape of a restart loop: attempts separated by cancellable pauses.
Task<std::string> PauseThenGiveUp(CancellationToken token, Trace& trace) {
    try {
        // The loop has no exit of its own; it ends when co_await throws the cancellation error.
        for (int attempt = 1;; ++attempt) {
            trace.push_back("attempt " + std::to_string(attempt));
            auto pause = Delay(1s, token);
            co_await pause;
        }
    } catch (const OperationCanceledError&) {
        co_return "Cancel";
    }
}

Task<std::string> Load(CancellationToken token, Trace& trace) {
    auto inner = PauseThenGiveUp(token, trace);
    std::string status = co_await inner;
    trace.push_back("load ends with " + status);
    co_return status;
}

TEST_F(DelayTest, CancellingAPauseEndsTheWholeChainInsideCancel) {
    CancellationSource source;
    Trace trace;
    auto load = Load(source.Token(), trace);
    // The first pause ends at 1 s and starts attempt 2, whose pause is due at 2 s, so at 1.5 s the
    // chain is suspended in the second pause.
    RunFor(1.5);
    EXPECT_EQ(trace, (Trace{"attempt 1", "attempt 2"}));

    source.Cancel();
    trace.push_back("Cancel returned");

    EXPECT_EQ(trace, (Trace{"attempt 1", "attempt 2", "load ends with Cancel", "Cancel returned"}));
    EXPECT_EQ(load.Result(), "Cancel");
}

TEST_F(DelayTest, ACancelFromAnotherThreadResumesTheWaiterOnTheFrameThread) {
    CancellationSource source;
    auto wait = Delay(10s, source.Token());
    // The lambda takes the task as a parameter rather than a capture: the closure is a temporary
    // that dies with this statement, while parameters are kept in the coroutine frame.
    Task<std::thread::id> resumedOn = [](Task<> delay) -> Task<std::thread::id> {
        try {
            co_await delay;
        } catch (const OperationCanceledError&) {
        }
        co_return std::this_thread::get_id();
    }(wait);
    std::thread canceller([&] { source.Cancel(); });
    canceller.join();
    EXPECT_TRUE(wait.IsCanceled());
    // The wait itself is already cancelled, but its waiter began on the frame thread and is merely
    // queued for it.
    EXPECT_FALSE(resumedOn.IsDone());

    SynchronizationContext::FrameThread().Drain();
    ASSERT_TRUE(resumedOn.IsDone());
    EXPECT_EQ(resumedOn.Result(), std::this_thread::get_id());
}

Task<> NextFrameInsideADrain(Task<>& inner) {
    auto frame = NextFrame();  // called while the first drain runs
    inner = frame;
    co_await frame;
}

TEST_F(DelayTest, NextFrameEndsInTheNextFramesDrainWhereverItIsCalled) {
    RunFrame();
    auto fromUpdate = NextFrame();  // as from an Update, before this frame's drain
    // A second drain without BeginFrame still belongs to the same frame.
    SynchronizationContext::FrameThread().Drain();
    EXPECT_FALSE(fromUpdate.IsDone()) << "this frame's drain is not the next frame";
    RunFrame();
    EXPECT_TRUE(fromUpdate.IsDone());

    Task<> inner;
    Task<> outer;
    SynchronizationContext::FrameThread().Post([&] { outer = NextFrameInsideADrain(inner); });
    // This drain runs the posted call, which starts a wait for the frame after it.
    RunFrame();
    EXPECT_TRUE(inner.IsValid());
    EXPECT_FALSE(outer.IsDone());
    RunFrame();
    EXPECT_TRUE(outer.IsDone());
}

TEST_F(DelayTest, ClearingTheQueueFreesTheCoroutinesWaitingForTimers) {
    int64_t before = TaskFrameAllocator::LiveCount();
    Trace trace;
    auto waiter = Record(Delay(1s), "never", trace);
    auto frameWaiter = Record(NextFrame(), "never", trace);
    // The two frames are those of the Record coroutines; the waits add none.
    EXPECT_EQ(TaskFrameAllocator::LiveCount(), before + 2);
    SynchronizationContext::FrameThread().Clear();
    EXPECT_EQ(TaskFrameAllocator::LiveCount(), before);
    RunFor(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(waiter.IsDone());
}

}  // namespace
}  // namespace engine::core
