/*
 * Checks how work sent to a worker pool reports back: where an awaiting coroutine resumes, how a
 * job's value, error or cancellation reaches its task, and when a job's captures are released. The
 * first tests go through RunOnWorker and the shared pool, using WaitIdle to let the workers finish
 * and RunFrame or RunUntil to let the frame thread take up continuations. The last ones build
 * local pools to count jobs, log a throwing job and check what destruction does with queued work.
 */
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "frame_test.h"

namespace engine::core {
namespace {

class WorkerPoolTest : public FrameTest {};

struct Hop {
    std::thread::id workerThread;
    std::thread::id resumedOn;
    std::string text;
};

// The shape of a file read sent to a worker, with its caller resuming on its own context.
// The job waits at `gate`, so the caller has surely suspended before it finishes.
Task<Hop> ReadOnWorker(std::string path, std::shared_future<void> gate) {
    // This local lives in the coroutine frame, so the job's reference to it stays valid across the
    // suspension. The job writes workerThread before its task completes, and the coroutine touches
    // the struct again only after the await.
    Hop hop;
    auto read = [path, gate, &hop] {
        gate.wait();
        hop.workerThread = std::this_thread::get_id();
        return "text of " + path;
    };
    auto work = RunOnWorker(read);
    hop.text = co_await work;
    hop.resumedOn = std::this_thread::get_id();
    co_return hop;
}

TEST_F(WorkerPoolTest, TheAwaitingCallerResumesOnTheFrameThreadInADrain) {
    std::promise<void> gate;
    auto task = ReadOnWorker("a.json", gate.get_future().share());
    // Opened only after the call has returned, when the coroutine is already suspended. With an
    // open gate the job could finish before the await, and the pending count below would depend on
    // timing.
    gate.set_value();
    WorkerPool::Instance().WaitIdle();
    EXPECT_FALSE(task.IsDone()) << "the continuation waits for the frame queue";
    EXPECT_EQ(SynchronizationContext::FrameThread().PendingCount(), 1u);

    RunFrame();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    Hop hop = task.Result();
    EXPECT_EQ(hop.text, "text of a.json");
    EXPECT_NE(hop.workerThread, std::this_thread::get_id());
    EXPECT_EQ(hop.resumedOn, std::this_thread::get_id());
}

Task<std::string> Failing(std::exception_ptr error) {
    // Without the explicit int the lambda would deduce void, since it only rethrows.
    auto job = [error]() -> int { std::rethrow_exception(error); };
    auto work = RunOnWorker(job);
    try {
        co_await work;
    } catch (const std::invalid_argument& e) {
        co_return std::string("invalid argument: ") + e.what();
    }
    co_return "no error";
}

TEST_F(WorkerPoolTest, TheJobsErrorReachesTheAwaiter) {
    auto task = Failing(std::make_exception_ptr(std::invalid_argument("bad json")));
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
    EXPECT_EQ(task.Result(), "invalid argument: bad json");

    // This exception type makes the task cancelled rather than faulted.
    auto cancelled = RunOnWorker([] { throw OperationCanceledError(); });
    WorkerPool::Instance().WaitIdle();
    EXPECT_TRUE(cancelled.IsCanceled());
}

// An await begun on a worker resumes where the awaited work completed: a read that "does not
// return to the caller's thread" between its steps.
Task<std::thread::id> ChainedOnWorkers() {
    auto step = [] { return 1; };
    auto first = RunOnWorker(step);
    co_await first;
    co_return std::this_thread::get_id();
}

TEST_F(WorkerPoolTest, AnAwaitBegunOnAWorkerDoesNotComeBackToTheFrameThread) {
    // The job returns a task, so outer's result is itself a task. Outer being done means only that
    // the inner chain was started, hence the WaitIdle before inner is checked.
    auto outer = RunOnWorker([] {
        auto inner = ChainedOnWorkers();
        return inner;
    });
    ASSERT_TRUE(RunUntil([&] { return outer.IsDone(); }));
    Task<std::thread::id> inner = outer.Result();
    WorkerPool::Instance().WaitIdle();
    ASSERT_TRUE(inner.IsDone());
    EXPECT_NE(inner.Result(), std::this_thread::get_id());
    EXPECT_EQ(SynchronizationContext::FrameThread().PendingCount(), 0u);
}

TEST_F(WorkerPoolTest, MoveOnlyJobsAndCapturedValuesAreDestroyedOnce) {
    auto owned = std::make_unique<int>(42);
    // Capturing a unique_ptr makes the lambda move-only, so this compiles only if the pool never
    // needs to copy a job.
    auto job = [value = std::move(owned)] { return *value; };
    auto task = RunOnWorker(std::move(job));
    WorkerPool::Instance().WaitIdle();
    EXPECT_EQ(task.Result(), 42);

    auto shared = std::make_shared<int>(1);
    {
        auto capturing = [shared] { return *shared + 1; };
        auto second = RunOnWorker(capturing);
        WorkerPool::Instance().WaitIdle();
        EXPECT_EQ(second.Result(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1) << "the pool keeps no copy of a finished job";
}

TEST_F(WorkerPoolTest, ManyJobsFromManyThreadsAllRunAndWaitIdleWaitsForThem) {
    WorkerPool pool(3);
    EXPECT_EQ(pool.ThreadCount(), 3u);
    std::atomic<int> done = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                pool.Enqueue([&] { ++done; });
            }
        });
    }
    // Joining first ensures that all 4 × 100 jobs are queued. Otherwise the pool could fall idle
    // between two sends and WaitIdle could return early.
    for (auto& sender : senders) {
        sender.join();
    }
    pool.WaitIdle();
    EXPECT_EQ(done.load(), 400);
}

TEST_F(WorkerPoolTest, ThePoolIsSmallAndAThrowingJobIsLogged) {
    auto count = WorkerPool::Instance().ThreadCount();
    EXPECT_GE(count, 2u);
    EXPECT_LE(count, 4u);

    LogCapture log;
    WorkerPool pool(2);
    pool.Enqueue([] { throw std::runtime_error("job broke"); });
    pool.WaitIdle();
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "job broke"), 1u);
}

TEST_F(WorkerPoolTest, DestroyingAPoolRunsTheQueuedJobsFirst) {
    // Declared outside the block because the jobs hold a reference to it and still run while the
    // pool is being destroyed.
    std::atomic<int> done = 0;
    {
        WorkerPool pool(2);
        for (int i = 0; i < 50; ++i) {
            pool.Enqueue([&] { ++done; });
        }
    }
    EXPECT_EQ(done.load(), 50);
}

}  // namespace
}  // namespace engine::core
