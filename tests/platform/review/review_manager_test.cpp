/*
 * Checks the review flow's two steps, requesting a review and then launching it with the request's
 * result. Both return an operation at once that finishes only as the clock begins new frames. The
 * outcome and the number of frames come from a static configuration, and static counters record
 * requests and successful launches.
 */
#include "platform/review/review_manager.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"

namespace platform::review {
namespace {

using engine::core::Clock;

class ReviewManagerTest : public ::testing::Test {
protected:
    // The counters are shared by all managers, so they start from zero here; otherwise the counts
    // would depend on which tests ran before.
    void SetUp() override {
        Clock::Instance().Reset();
        ReviewManager::ResetCounts();
    }
    // An empty configuration restores the defaults, so the success one test sets up does not reach
    // the next.
    void TearDown() override { ReviewManager::Configure({}); }

    // Beginning a frame on the clock is enough to move the operations along, so no frame loop is
    // run.
    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            Clock::Instance().BeginFrame(1.0 / 60);
        }
    }

    ReviewManager _manager;
};

TEST_F(ReviewManagerTest, WithoutAStoreTheRequestFailsOnTheNextFrame) {
    auto request = _manager.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone()) << "completed inside the call";
    EXPECT_FALSE(request->IsSuccessful());

    RunFrames(1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsSuccessful());
    EXPECT_EQ(request->Error(), ReviewErrorCode::PlayStoreNotFound);
    EXPECT_FALSE(request->Result().has_value());
    // A request is counted even though it failed, unlike the launch below.
    EXPECT_EQ(ReviewManager::RequestedFlowCount(), 1);

    // A default ReviewInfo did not come from a successful request, so the launch is refused as an
    // invalid request, still one frame later and not inside the call.
    auto launch = _manager.LaunchReviewFlow(ReviewInfo{});
    RunFrames(1);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(launch->IsSuccessful());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 0);
}

TEST_F(ReviewManagerTest, ConfiguredToSucceedTheFlowRunsThrough) {
    ReviewManager::Configure({.isRequestSuccessful = true, .isLaunchSuccessful = true});
    auto request = _manager.RequestReviewFlow();
    EXPECT_FALSE(request->Result().has_value()) << "a result before the request was done";
    RunFrames(1);
    ASSERT_TRUE(request->IsSuccessful());
    ASSERT_TRUE(request->Result().has_value());

    // Uses the info from the finished request, which is what makes this launch valid.
    auto launch = _manager.LaunchReviewFlow(*request->Result());
    EXPECT_FALSE(launch->IsDone());
    RunFrames(1);
    EXPECT_TRUE(launch->IsSuccessful());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 1);
}

TEST_F(ReviewManagerTest, LaunchCanFailAndCompletionCanTakeSeveralFrames) {
    ReviewManager::Configure(
        {.isRequestSuccessful = true, .isLaunchSuccessful = false, .framesToComplete = 3});
    auto request = _manager.RequestReviewFlow();
    // Two of the three configured frames: still pending. The third, below, completes the request.
    RunFrames(2);
    EXPECT_FALSE(request->IsDone());
    RunFrames(1);
    ASSERT_TRUE(request->IsSuccessful());

    auto launch = _manager.LaunchReviewFlow(*request->Result());
    RunFrames(3);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(launch->IsSuccessful());
    // The launch took place with a valid info but failed, so it does not add to the count.
    EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 0);
}

}  // namespace
}  // namespace platform::review
