/*
 * Checks that a task handed to DontIgnoreException has its failure logged and sent to analytics
 * exactly once, whether it failed before or after the call. Each test captures both outputs,
 * finishes the task through a completion source and runs frames to let queued work happen. A
 * failure on another thread is held back until the frame thread's next drain.
 */
#include "engine/core/task_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/task_completion_source.h"
#include "frame_test.h"

namespace engine::core {
namespace {

class TaskExtensionsTest : public FrameTest {};

TEST_F(TaskExtensionsTest, EachFailureIsLoggedAndReportedExactlyOnce) {
    enum class Moment { Before, After };
    struct Case {
        const char* name;
        Moment finishes;           // before or after the watch starts
        std::exception_ptr error;  // null: success
        size_t expected;           // log entries and reports
        const char* type;          // of the report
    };
    auto failure = std::make_exception_ptr(std::runtime_error("index unreadable"));
    auto cancellation = std::make_exception_ptr(OperationCanceledError());
    // Cancellation counts as a failure here: it is logged and reported under its own type, while
    // success leaves no trace in either output.
    const Case cases[] = {
        {"already failed", Moment::Before, failure, 1, "std::runtime_error"},
        {"fails later", Moment::After, failure, 1, "std::runtime_error"},
        {"succeeded", Moment::Before, nullptr, 0, ""},
        {"succeeds later", Moment::After, nullptr, 0, ""},
        {"cancelled", Moment::After, cancellation, 1, "engine::core::OperationCanceledError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both captures are created anew for each case, because the expectations compare absolute
        // counts.
        LogCapture log;
        AnalyticsCapture analytics;
        TaskCompletionSource<int> source;
        auto finish = [&] { c.error ? source.SetException(c.error) : source.SetResult(1); };
        if (c.finishes == Moment::Before) {
            finish();
        }
        TaskExtensions::DontIgnoreException(source.Task());
        // A task that has already failed is reported before the call returns, with no frame
        // needed; a pending one must stay silent until it finishes.
        if (c.finishes == Moment::Before) {
            EXPECT_EQ(analytics.Count(), c.expected) << "reported inside the call";
        } else {
            EXPECT_EQ(log.Count(), 0u);
            finish();
        }
        // Two frames give a second, unwanted report the chance to appear before the counts are
        // taken.
        RunFrame();
        RunFrame();
        EXPECT_EQ(log.Count(LogLevel::Exception), c.expected);
        // Counting all levels as well shows that no entry was written at another level.
        EXPECT_EQ(log.Count(), c.expected);
        ASSERT_EQ(analytics.Count("unhandled_exception"), c.expected);
        // Successful cases have no report to look at; the ASSERT above guarantees that index 0
        // exists otherwise.
        if (c.expected == 1) {
            EXPECT_EQ(analytics.Reports()[0].type, c.type);
            EXPECT_EQ(analytics.Reports()[0].message, Log::Describe(c.error));
        }
    }
}

TEST_F(TaskExtensionsTest, AFailureOnAnotherThreadIsReportedOnTheFrameThread) {
    LogCapture log;
    AnalyticsCapture analytics;
    TaskCompletionSource<> source;
    TaskExtensions::DontIgnoreException(source.Task());
    std::thread worker(
        [&] { source.SetException(std::make_exception_ptr(std::runtime_error("late"))); });
    // After the join the failure has certainly happened, so the zero below shows that the report
    // is waiting for the frame thread.
    worker.join();
    EXPECT_EQ(analytics.Count(), 0u) << "not on the failing thread";

    RunFrame();
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "late"), 1u);
    EXPECT_EQ(analytics.Count(), 1u);
}

}  // namespace
}  // namespace engine::core
