/*
 * Awaits a completion source from a coroutine and checks that SetResult resumes it before
 * returning, so 41 comes back as 42 with no frame fixture and no drain.
 */
#include <gtest/gtest.h>

#include "engine/core/delay.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/core/task_completion_source.h"
#include "engine/core/when_all.h"
#include "engine/core/worker_pool.h"

namespace engine::core {
namespace {

Task<int> AddOne(Task<int> input) {
    int value = co_await input;
    co_return value + 1;
}

TEST(SmokeTest, AwaitsACompletionSource) {
    TaskCompletionSource<int> source;
    auto task = AddOne(source.Task());
    EXPECT_FALSE(task.IsDone());
    source.SetResult(41);
    EXPECT_EQ(task.Result(), 42);
}

}  // namespace
}  // namespace engine::core
