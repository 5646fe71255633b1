/*
 * Drives WhenAll mostly through completion sources that the test finishes by hand, so the order in
 * which tasks end can differ from their order in the list. Finish turns an End value into a
 * result, an exception or a cancellation, and the combined task is then checked for the matching
 * outcome. Further tests cover typed results, an empty list, an empty Task inside a list, and a
 * coroutine that awaits WhenAll while one of its tasks runs on a worker.
 */
#include "engine/core/when_all.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task_completion_source.h"
#include "frame_test.h"

namespace engine::core {
namespace {

class WhenAllTest : public FrameTest {};

enum class End { Success, Fault, Cancel };

void Finish(TaskCompletionSource<>& source, End end, const std::string& message) {
    switch (end) {
        case End::Success:
            source.SetResult();
            break;
        case End::Fault:
            source.SetException(std::make_exception_ptr(std::runtime_error(message)));
            break;
        case End::Cancel:
            source.SetCanceled();
            break;
    }
}

TEST_F(WhenAllTest, TheOutcomeFollowsListOrderNotCompletionOrder) {
    struct Case {
        const char* name;
        std::vector<End> ends;  // by list position; they finish in reverse order
        End expected;
        const char* message;  // of the expected failure
    };
    const Case cases[] = {
        {"all succeed", {End::Success, End::Success, End::Success}, End::Success, ""},
        {"one fails", {End::Success, End::Fault, End::Success}, End::Fault, "task 1"},
        {"first failure in list order",
         {End::Fault, End::Success, End::Fault},
         End::Fault,
         "task 0"},
        {"a failure beats a cancellation",
         {End::Cancel, End::Fault, End::Success},
         End::Fault,
         "task 1"},
        {"one cancelled", {End::Success, End::Cancel, End::Success}, End::Cancel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskCompletionSource<>> sources(c.ends.size());
        std::vector<Task<>> tasks;
        for (auto& source : sources) {
            tasks.push_back(source.Task());
        }
        auto all = WhenAll(tasks);
        // The index is compared before it is decremented, so three sources give 2, 1, 0 and the
        // unsigned value is not used after it wraps. In the third case task 2 therefore fails
        // before task 0, yet "task 0" must be the failure reported.
        for (size_t i = sources.size(); i-- > 0;) {
            EXPECT_FALSE(all.IsDone()) << "waits for every task";
            Finish(sources[i], c.ends[i], "task " + std::to_string(i));
        }
        ASSERT_TRUE(all.IsDone());
        EXPECT_EQ(all.IsCompletedSuccessfully(), c.expected == End::Success);
        EXPECT_EQ(all.IsFaulted(), c.expected == End::Fault);
        EXPECT_EQ(all.IsCanceled(), c.expected == End::Cancel);
        if (c.expected == End::Fault) {
            EXPECT_EQ(Log::Describe(all.Exception()), c.message);
        }
    }
}

TEST_F(WhenAllTest, ValuesComeInListOrder) {
    std::vector<TaskCompletionSource<std::string>> sources(3);
    std::vector<Task<std::string>> tasks;
    for (auto& source : sources) {
        tasks.push_back(source.Task());
    }
    auto all = WhenAll(tasks);
    sources[2].SetResult("c");
    sources[0].SetResult("a");
    EXPECT_FALSE(all.IsDone());
    sources[1].SetResult("b");
    EXPECT_EQ(all.Result(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(WhenAllTest, AnEmptyListIsCompleteAndAnEmptyTaskIsAnError) {
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).Result().empty());
    // The error is thrown by the WhenAll call itself, not stored in the task it would return.
    EXPECT_THROW(WhenAll(std::vector<Task<>>{Task<>()}), std::invalid_argument);
}

// The list is taken by value so that the coroutine owns its tasks while suspended; the caller
// passes a temporary that is gone once the call's statement ends.
Task<int> SumOfAll(std::vector<Task<int>> tasks) {
    auto all = WhenAll(tasks);
    std::vector<int> values = co_await all;
    int sum = 0;
    for (int value : values) {
        sum += value;
    }
    co_return sum;
}

TEST_F(WhenAllTest, AnAwaiterOnTheFrameThreadResumesThereWhenTheLastTaskEndsOnAWorker) {
    // This task is complete from the start, so the worker's job is the one that ends last.
    auto one = Task<int>::FromResult(1);
    auto job = [] { return 2; };
    auto two = RunOnWorker(job);
    auto sum = SumOfAll({one, two});
    ASSERT_TRUE(RunUntil([&] { return sum.IsDone(); }));
    EXPECT_EQ(sum.Result(), 3);
}

}  // namespace
}  // namespace engine::core
