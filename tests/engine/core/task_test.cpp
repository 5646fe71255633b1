/*
 * Pins how Task coroutines start, suspend, resume, fail and free their frames. A coroutine runs
 * inside the call until it first awaits something unfinished; completing the awaited source then
 * resumes its waiters, either within the completing call or through the frame queue when the await
 * began on the frame thread and the completion came from another. Results and errors pass up the
 * chain through co_await. The later tests count live frames and destroyed objects to show that
 * each is released exactly once, also when a task is dropped or its source is abandoned.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/task_completion_source.h"
#include "frame_test.h"

namespace engine::core {
namespace {

using Trace = std::vector<std::string>;

class TaskTest : public FrameTest {};

Task<int> Immediate(Trace& trace, Event<int>& done) {
    trace.push_back("body");
    auto ready = Task<int>::FromResult(7);
    // The awaited task is already finished, so the coroutine carries on without suspending and the
    // event is raised before the caller gets its task.
    int value = co_await ready;
    done.Raise(value);
    co_return value;
}

TEST_F(TaskTest, RunsToTheEndInsideTheCallWhenNothingSuspends) {
    Trace trace;
    Event<int> done;
    done.Subscribe([&](int value) { trace.push_back("raised " + std::to_string(value)); });

    auto task = Immediate(trace, done);
    trace.push_back("returned");

    EXPECT_EQ(trace, (Trace{"body", "raised 7", "returned"}));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
}

// Each level adds one to the value it awaited, so the final result tells how many levels it passed
// through.
Task<int> Level(Task<int> inner, std::string name, Trace& trace) {
    trace.push_back(name + " waits");
    int value = co_await inner;
    trace.push_back(name + " resumes");
    co_return value + 1;
}

TEST_F(TaskTest, AChainOfAwaitingCallersUnwindsInsideTheCompletingCall) {
    Trace trace;
    TaskCompletionSource<int> source;
    auto c = Level(source.Task(), "c", trace);
    auto b = Level(c, "b", trace);
    auto a = Level(b, "a", trace);
    // Each body ran up to its await during its own call, which is why the innermost level waits
    // first.
    EXPECT_EQ(trace, (Trace{"c waits", "b waits", "a waits"}));
    EXPECT_FALSE(a.IsDone());

    source.SetResult(10);
    trace.push_back("SetResult returned");

    EXPECT_EQ(trace, (Trace{"c waits", "b waits", "a waits", "c resumes", "b resumes", "a resumes",
                            "SetResult returned"}));
    // 10 from the source plus one for each of the levels c, b and a.
    EXPECT_EQ(a.Result(), 13);
    // Nothing was queued: the whole chain resumed directly, without help from a drain.
    EXPECT_EQ(SynchronizationContext::FrameThread().PendingCount(), 0u);
}

TEST_F(TaskTest, SeveralAwaitersOfOneTaskAllResumeInTheOrderTheyAwaited) {
    Trace trace;
    TaskCompletionSource<int> source;
    auto first = Level(source.Task(), "first", trace);
    auto second = Level(source.Task(), "second", trace);
    source.SetResult(1);
    EXPECT_EQ(trace, (Trace{"first waits", "second waits", "first resumes", "second resumes"}));
    EXPECT_EQ(first.Result(), 2);
    EXPECT_EQ(second.Result(), 2);
}

// Taking the error as an exception_ptr lets one helper end in any kind of failure; waiting first
// makes it fail after a suspension, when the original caller is no longer on the stack.
Task<> ThrowAfter(Task<> wait, std::exception_ptr error) {
    co_await wait;
    std::rethrow_exception(error);
}

// Handles runtime errors alone; another exception type would leave the body and end up in this
// coroutine's own task.
Task<std::string> Catch(Task<> inner) {
    try {
        co_await inner;
    } catch (const std::runtime_error& error) {
        co_return std::string("caught ") + error.what();
    }
    co_return "nothing";
}

TEST_F(TaskTest, ErrorsTravelThroughTheChainToTheAwaiter) {
    TaskCompletionSource<> source;
    auto failing = ThrowAfter(source.Task(), std::make_exception_ptr(std::runtime_error("disk")));
    auto caught = Catch(failing);
    source.SetResult();

    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_FALSE(failing.IsCanceled());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(caught.Result(), "caught disk");
}

TEST_F(TaskTest, AwaitingAnEmptyTaskFailsTheAwaitingTask) {
    Trace trace;
    // A default-constructed task has nothing to wait for. Awaiting it throws inside the coroutine,
    // after the first trace entry, so the error lands in the returned task and not in this call.
    auto task = Level(Task<int>(), "level", trace);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
    EXPECT_EQ(trace, (Trace{"level waits"}));
}

TEST_F(TaskTest, ACancellationErrorMakesTheTaskCancelledNotFaulted) {
    TaskCompletionSource<> source;
    // The helper is the same as for a fault; the type of the exception alone decides that the task
    // ends as cancelled.
    auto task = ThrowAfter(source.Task(), std::make_exception_ptr(OperationCanceledError()));
    source.SetResult();
    EXPECT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(task.IsCompletedSuccessfully());
    EXPECT_THROW(task.Result(), OperationCanceledError);
}

TEST_F(TaskTest, FactoryTasksAreFinishedInTheirState) {
    struct Case {
        const char* name;
        Task<> task;
        bool isSucceeded, isFaulted, isCanceled;
    };
    const Case cases[] = {
        {"completed", Task<>::CompletedTask(), true, false, false},
        {"exception", Task<>::FromException(std::make_exception_ptr(std::runtime_error("x"))),
         false, true, false},
        {"canceled", Task<>::FromCanceled(), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.task.IsDone());
        EXPECT_EQ(c.task.IsCompletedSuccessfully(), c.isSucceeded);
        EXPECT_EQ(c.task.IsFaulted(), c.isFaulted);
        EXPECT_EQ(c.task.IsCanceled(), c.isCanceled);
        // A cancelled task carries an exception too, so success is the one state here without one.
        EXPECT_EQ(c.task.Exception() == nullptr, c.isSucceeded);
    }
    EXPECT_EQ(Task<std::string>::FromResult("v").Result(), "v");
}

TEST_F(TaskTest, ResultOfARunningTaskIsALogicErrorNotABlock) {
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.Task().Result(), std::logic_error);
    // Exception() can be asked at any time and is null while the task runs, whereas Result()
    // throws until there is one.
    EXPECT_EQ(source.Task().Exception(), nullptr);
    EXPECT_THROW(Task<int>().Result(), std::logic_error);
}

TEST_F(TaskTest, ACompletionSourceFinishesOnce) {
    TaskCompletionSource<int> source;
    source.SetResult(1);
    // The Try forms report a lost race by returning false, the Set forms by throwing; in both
    // cases the first result stays.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))),
                 std::logic_error);
    EXPECT_EQ(source.Task().Result(), 1);
}

TEST_F(TaskTest, RacingThreadsFinishACompletionSourceExactlyOnce) {
    for (int round = 0; round < 20; ++round) {
        TaskCompletionSource<int> source;
        std::atomic<int> winners = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value, because the loop changes it while the threads are
            // running.
            threads.emplace_back([&, i] { winners += source.TrySetResult(i) ? 1 : 0; });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        // Of the four attempts exactly one may return true; repeated rounds give the threads more
        // chances to collide.
        EXPECT_EQ(winners.load(), 1);
        EXPECT_TRUE(source.Task().IsCompletedSuccessfully());
    }
}

// Returns the id of the thread that runs the code after the await, which is the thread that
// resumed it.
Task<std::thread::id> ResumedOn(Task<> wait) {
    co_await wait;
    co_return std::this_thread::get_id();
}

TEST_F(TaskTest, AnAwaitBegunOffTheFrameThreadResumesOnTheCompletingThread) {
    TaskCompletionSource<> source;
    Task<std::thread::id> resumed;
    // The coroutine starts and suspends on this other thread. The join ends that thread before the
    // test reads the task it assigned.
    std::thread other([&] { resumed = ResumedOn(source.Task()); });
    other.join();

    source.SetResult();  // on the frame thread, inside this call

    ASSERT_TRUE(resumed.IsDone());
    EXPECT_EQ(resumed.Result(), std::this_thread::get_id());
    // The await did not begin on the frame thread, so nothing had to go through its queue.
    EXPECT_EQ(SynchronizationContext::FrameThread().PendingCount(), 0u);
}

TEST_F(TaskTest, AnAwaitBegunOnTheFrameThreadResumesThereWhenCompletedElsewhere) {
    TaskCompletionSource<> source;
    auto resumed = ResumedOn(source.Task());
    std::thread other([&] { source.SetResult(); });
    // SetResult has returned by now, so a waiter that is still unfinished must be sitting in the
    // frame queue.
    other.join();

    EXPECT_FALSE(resumed.IsDone()) << "must wait for the frame queue";
    SynchronizationContext::FrameThread().Drain();
    ASSERT_TRUE(resumed.IsDone());
    EXPECT_EQ(resumed.Result(), std::this_thread::get_id());
}

Task<> Fails() {
    throw std::runtime_error("nobody listens");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself instead of being stored in the task.
    co_return;
}

TEST_F(TaskTest, AFailureNobodyObservesStaysInTheTask) {
    LogCapture log;
    auto task = Fails();
    Fails();  // dropped at once
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(log.Count(), 0u);
}

// --- Frame lifetime -------------------------------------------------------------------------

struct LocalCounter {
    // Points at a counter outside the coroutine, which must outlive the frame because the
    // destructor writes to it.
    int* destroyed;
    ~LocalCounter() { ++*destroyed; }
};

Task<int> HoldsALocal(Task<int> wait, int* destroyed) {
    // Stored in the coroutine frame, so it is destroyed when the body ends or when the suspended
    // frame is freed, whichever comes first.
    LocalCounter local{destroyed};
    int value = co_await wait;
    co_return value;
}

TEST_F(TaskTest, EachFrameIsFreedExactlyOnceWhateverHappensToItsTask) {
    struct Case {
        const char* name;
        bool isTaskKept;   // the caller keeps the Task handle
        bool isCompleted;  // the awaited source finishes (else it is dropped unfinished)
    };
    // The four combinations of keeping or dropping the handle and finishing or abandoning the
    // source.
    const Case cases[] = {
        {"awaited and completed", true, true},
        {"dropped, then completed", false, true},
        {"kept, source abandoned", true, false},
        {"dropped, source abandoned", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t before = TaskFrameAllocator::LiveCount();
        int destroyed = 0;
        // Declared outside the inner scope so that it is still held after the source is gone.
        Task<int> kept;
        {
            TaskCompletionSource<int> source;
            auto task = HoldsALocal(source.Task(), &destroyed);
            EXPECT_EQ(TaskFrameAllocator::LiveCount(), before + 1);
            if (c.isTaskKept) {
                kept = task;
            }
            // Without a kept copy this drops the last handle to a suspended coroutine. The frame
            // must survive it, since the source may still complete and resume the body.
            task = {};
            if (c.isCompleted) {
                source.SetResult(5);
            }
        }
        // Holds for the kept cases as well: a remaining handle does not keep the frame alive once
        // the coroutine has ended or can no longer be resumed.
        EXPECT_EQ(TaskFrameAllocator::LiveCount(), before);
        EXPECT_EQ(destroyed, 1);
        if (c.isTaskKept) {
            EXPECT_EQ(kept.IsCompletedSuccessfully(), c.isCompleted);
            EXPECT_EQ(kept.IsDone(), c.isCompleted) << "an abandoned task never finishes";
        }
    }
}

TEST_F(TaskTest, AbandoningATaskFreesTheWholeChainWaitingForIt) {
    int64_t before = TaskFrameAllocator::LiveCount();
    int destroyed = 0;
    Trace trace;
    {
        TaskCompletionSource<int> source;
        auto inner = HoldsALocal(source.Task(), &destroyed);
        auto outer = Level(inner, "outer", trace);
        // One frame for HoldsALocal and one for Level, each suspended.
        EXPECT_EQ(TaskFrameAllocator::LiveCount(), before + 2);
    }
    // Destroying the source frees the inner frame, and with it the outer one that waited for it.
    // Neither body resumes, so the trace still holds its single entry.
    EXPECT_EQ(TaskFrameAllocator::LiveCount(), before);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(trace, (Trace{"outer waits"}));
}

// --- GCC 12: temporaries in awaited expressions -----------------------------------------------

struct Counted {
    // Shared by all instances, so a test has to reset them before it counts.
    static inline int constructed = 0;
    static inline int destroyed = 0;
    // Heap text: a second destruction is a double free that AddressSanitizer reports.
    std::string text = std::string(64, 'c');
    Counted() { ++constructed; }
    // Copies and moves count as constructions because each makes an object that needs its own
    // destruction. Assignment makes none and is left uncounted.
    Counted(const Counted& other) : text(other.text) { ++constructed; }
    Counted(Counted&& other) noexcept : text(std::move(other.text)) { ++constructed; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++destroyed; }
};

Task<Counted> ProduceCounted(Task<> wait) {
    co_await wait;
    co_return Counted();
}

// Awaits the same task twice: the first await may suspend, the second finds it finished. Both must
// get the full 64 characters, so the first may not move the text out of the shared result.
Task<size_t> ConsumeCounted(Task<> wait) {
    auto produced = ProduceCounted(wait);
    Counted first = co_await produced;
    // A second handle to the same task; the producer does not run again.
    auto again = produced;
    Counted second = co_await again;
    co_return first.text.size() + second.text.size();
}

// The awaitables themselves may not be temporaries: the promise rejects `co_await F()`.
template <class Promise>
concept AwaitsTemporaries = requires(Promise promise) {
    promise.await_transform(Task<int>());
};
static_assert(!AwaitsTemporaries<TaskPromise<void>>);
static_assert(!AwaitsTemporaries<TaskPromise<int>>);

TEST_F(TaskTest, ValuesPassingThroughAwaitsAreDestroyedExactlyOnce) {
    Counted::constructed = Counted::destroyed = 0;
    {
        // Covers both routes through the awaits: total suspends until SetResult, while immediate
        // runs to its end inside the call.
        TaskCompletionSource<> suspended;
        auto total = ConsumeCounted(suspended.Task());
        auto immediate = ConsumeCounted(Task<>::CompletedTask());
        suspended.SetResult();
        // Two strings of 64 characters each.
        EXPECT_EQ(total.Result(), 128u);
        EXPECT_EQ(immediate.Result(), 128u);
    }
    // Keeps the comparison below from passing just because nothing was counted. Both checks come
    // after the scope, when the tasks and their stored results are gone.
    EXPECT_GT(Counted::constructed, 0);
    EXPECT_EQ(Counted::constructed, Counted::destroyed);
}

}  // namespace
}  // namespace engine::core
