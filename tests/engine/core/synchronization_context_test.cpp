/*
 * Tests the frame thread's work queue: Post adds an item from any thread, and Drain runs the
 * waiting items on the calling thread and returns how many it ran. The fixture binds the queue to
 * the test's thread and empties it first, so the counts start from zero. The tests cover work
 * posted during a drain, items that throw, and posts from several threads at once.
 */
#include "engine/core/synchronization_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "frame_test.h"

namespace engine::core {
namespace {

using Trace = std::vector<std::string>;

class SynchronizationContextTest : public FrameTest {};

TEST_F(SynchronizationContextTest, ADrainRunsOnlyWhatWasPostedBeforeItBegan) {
    auto& context = SynchronizationContext::FrameThread();
    Trace trace;
    context.Post([&] {
        trace.push_back("first");
        context.Post([&] { trace.push_back("posted while draining"); });
    });
    context.Post([&] { trace.push_back("second"); });

    // The nested item is left for the next drain, so work that posts itself again cannot keep one
    // drain running forever.
    EXPECT_EQ(context.Drain(), 2u);
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    EXPECT_EQ(context.Drain(), 1u);
    EXPECT_EQ(trace, (Trace{"first", "second", "posted while draining"}));
}

TEST_F(SynchronizationContextTest, AThrowingItemIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    auto& context = SynchronizationContext::FrameThread();
    bool isLaterRun = false;
    context.Post([] { throw std::runtime_error("posted work broke"); });
    context.Post([&] { isLaterRun = true; });
    context.Drain();
    EXPECT_TRUE(isLaterRun);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "posted work broke"), 1u);
}

TEST_F(SynchronizationContextTest, WorkPostedFromManyThreadsRunsOnceOnTheFrameThread) {
    auto& context = SynchronizationContext::FrameThread();
    std::atomic<int> runs = 0;
    std::atomic<int> offFrameThread = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                context.Post([&] {
                    ++runs;
                    // Counts the items that run on a thread other than the bound one; the total
                    // must stay zero.
                    offFrameThread += context.IsCurrentThread() ? 0 : 1;
                });
            }
        });
    }
    // Drains while four threads post 250 items each, so posting and running overlap.
    while (runs < 1000) {
        context.Drain();
        std::this_thread::yield();
        // An empty queue with items outstanding means the threads are still posting. Joining them
        // here lets them finish, and the next pass drains what they added; joinable() keeps a
        // later pass from joining twice.
        if (runs < 1000 && context.PendingCount() == 0) {
            for (auto& thread : threads) {
                if (thread.joinable()) {
                    thread.join();
                }
            }
        }
    }
    for (auto& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    // Any surplus item would run here and push the count above 1000.
    context.Drain();
    EXPECT_EQ(runs.load(), 1000);
    EXPECT_EQ(offFrameThread.load(), 0);
}

TEST_F(SynchronizationContextTest, TheFrameThreadIsTheBoundThread) {
    auto& context = SynchronizationContext::FrameThread();
    EXPECT_TRUE(context.IsCurrentThread());
    // Starts as true so that the false expected below has to come from the other thread.
    bool isCurrentElsewhere = true;
    std::thread other([&] { isCurrentElsewhere = context.IsCurrentThread(); });
    other.join();
    EXPECT_FALSE(isCurrentElsewhere);
}

}  // namespace
}  // namespace engine::core
