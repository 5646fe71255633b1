/*
 * Tests the wrapper that repeats a failed load after a growing pause. Load() starts an attempt on
 * the wrapped loader, a failure starts a pause, and the pause's end starts the next attempt. The
 * caller sees one load with one start and one end, however many attempts it took. The first group
 * drives a scripted loader, whose results and attempt times are known exactly. The second wraps a
 * real FileLoader against the test server, where transfers and tidying up spread over frames and a
 * cancel can land between them.
 */
#include "loaders/file_loader_restart_on_error.h"

#include <gtest/gtest.h>

#include "loaders/file_loader.h"
#include "loaders/loader_test_fixture.h"
#include "loaders/scripted_file_loader.h"

namespace loaders {
namespace {

using test::ScriptedFileLoader;
using Events = std::vector<std::string>;
// An attempt after a pause starts on a frame, so a measured pause may be late by up to one frame.
constexpr double kEpsilon = 0.02;  // one frame and a bit

// The wrapper owns the scripted loader and the fixture keeps a plain pointer to it, which is valid
// only while the wrapper lives.
class RestartOnErrorTest : public test::LoaderTest {
protected:
    // The order matters: the pointer is taken before the move empties wrapped, and the wrapper
    // must exist before the recorder attaches to it.
    RestartOnErrorTest() {
        auto wrapped = std::make_unique<ScriptedFileLoader>();
        inner = wrapped.get();
        loader.emplace(std::move(wrapped));
        events.emplace(*loader);
    }

    ScriptedFileLoader* inner = nullptr;
    // Optional, so that a test can destroy the wrapper in the middle of a load. The recorder is
    // declared after it and therefore goes first.
    std::optional<FileLoaderRestartOnError> loader;
    std::optional<test::EventRecorder> events;
};

TEST_F(RestartOnErrorTest, AFailureIsRetriedAfterOneSecondAndOnlyTheOutcomeIsSeen) {
    inner->Script({LoadStatus::ConnectionError, LoadStatus::Success});
    auto load = loader->Load();
    // The scripted attempt has already failed inside Load(), yet the caller is shown nothing but
    // the start.
    EXPECT_EQ(events->Events(), Events{"start"});
    EXPECT_TRUE(loader->IsLoading()) << "a pause counts as loading";
    // The two steps stand on either side of the 1 s pause: 0.98 s is just short of it, and 0.98 +
    // 0.04 = 1.02 s is just past it.
    harness.AdvanceTime(0.98);
    EXPECT_EQ(events->Events(), Events{"start"});
    EXPECT_EQ(inner->AttemptTimes().size(), 1u);
    harness.AdvanceTime(0.04);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events->Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(inner->AttemptTimes().size(), 2u);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->PathToLoadedFile(), inner->PathToLoadedFile());
}

TEST_F(RestartOnErrorTest, PausesDoubleFromOneSecondUpToThirtyTwo) {
    // Eight failures and a success. The failures are of different kinds, InProgress among them,
    // and each must be retried on the same schedule.
    inner->Script({LoadStatus::ConnectionError, LoadStatus::DiskFull, LoadStatus::NoAccess,
                   LoadStatus::InternalError, LoadStatus::UnknownError, LoadStatus::InProgress,
                   LoadStatus::ConnectionError, LoadStatus::ConnectionError, LoadStatus::Success});
    auto load = loader->Load();
    // The pauses add up to 31 + 96 = 127 s. The extra half second takes up the frame or so by
    // which each of the eight repeats may be late.
    harness.AdvanceTime(1 + 2 + 4 + 8 + 16 + 32 * 3 + 0.5);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    const auto& times = inner->AttemptTimes();
    ASSERT_EQ(times.size(), 9u);
    const std::vector<double> pauses = {1, 2, 4, 8, 16, 32, 32, 32};
    // Nine attempts have eight gaps between them, so i + 1 stays within times.
    for (size_t i = 0; i < pauses.size(); ++i) {
        EXPECT_NEAR(times[i + 1] - times[i], pauses[i], kEpsilon) << "pause " << i;
    }
    EXPECT_EQ(events->Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(loader->CooldownBeforeNextRequest(), 32) << "a success does not set it back";
}

TEST_F(RestartOnErrorTest, AShorterMaximumCapsThePauses) {
    auto wrapped = std::make_unique<ScriptedFileLoader>();
    auto* scripted = wrapped.get();
    // The maximum of 3 s is not itself a doubling of 1 s: the pauses run 1, 2, and then 3 in place
    // of 4.
    FileLoaderRestartOnError capped(std::move(wrapped), 3);
    scripted->Script({LoadStatus::ConnectionError, LoadStatus::ConnectionError,
                      LoadStatus::ConnectionError, LoadStatus::Success});
    auto load = capped.Load();
    harness.AdvanceTime(1 + 2 + 3 + 0.5);
    ASSERT_TRUE(load.IsDone());
    const auto& times = scripted->AttemptTimes();
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[1] - times[0], 1, kEpsilon);
    EXPECT_NEAR(times[2] - times[1], 2, kEpsilon);
    EXPECT_NEAR(times[3] - times[2], 3, kEpsilon);
}

TEST_F(RestartOnErrorTest, CancelDuringAPauseEndsAtOnceAndKeepsThePauseLength) {
    inner->Script({LoadStatus::ConnectionError, LoadStatus::ConnectionError});
    auto load = loader->Load();
    harness.AdvanceTime(1.5);  // the 1 s pause is over, the 2 s pause runs
    ASSERT_EQ(inner->AttemptTimes().size(), 2u);
    ASSERT_FALSE(load.IsDone());
    loader->Cancel();
    ASSERT_TRUE(load.IsDone()) << "inside the Cancel call";
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    EXPECT_EQ(events->Events(), (Events{"start", "end Cancel"}));
    EXPECT_FALSE(loader->IsLoading());
    // Longer than the longest pause of 32 s, so an attempt still waiting to start would show
    // itself.
    harness.AdvanceTime(40);
    EXPECT_EQ(inner->AttemptTimes().size(), 2u) << "no attempt after the cancel";
    // The length doubles when a pause runs out. The 1 s pause did and left 2, while the cancelled
    // 2 s pause left it unchanged.
    EXPECT_EQ(loader->CooldownBeforeNextRequest(), 2);

    // The first attempt fails at once and the kept 2 s pause follows: still waiting after 1.9 s,
    // over after 2.1 s.
    inner->Script({LoadStatus::ConnectionError, LoadStatus::Success});
    auto again = loader->Load();
    harness.AdvanceTime(1.9);
    EXPECT_FALSE(again.IsDone()) << "the next pause is still 2 s";
    harness.AdvanceTime(0.2);
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), LoadStatus::Success);
}

// Each failed attempt is told before its pause (the view's retry picture); RetryNow skips the
// pause without ending the load, and a RetryNow with no pause running does nothing.
TEST_F(RestartOnErrorTest, EveryFailedAttemptIsToldAndRetryNowSkipsItsPause) {
    std::vector<LoadStatus> failed;
    // Subscribed before Load(), because the first attempt fails inside that call.
    loader->OnAttemptFailed.Subscribe([&](LoadStatus status) { failed.push_back(status); });
    inner->Script(
        {LoadStatus::ConnectionError, LoadStatus::InternalError, ScriptedFileLoader::Held});
    auto load = loader->Load();
    EXPECT_EQ(failed, std::vector{LoadStatus::ConnectionError});
    harness.AdvanceTime(0.3);
    // With 0.7 s of the pause left, the second attempt starts and fails inside this call, and a
    // new pause begins.
    loader->RetryNow();
    EXPECT_EQ(inner->AttemptTimes().size(), 2u) << "the second attempt at once";
    EXPECT_EQ(failed, (std::vector{LoadStatus::ConnectionError, LoadStatus::InternalError}));
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(loader->CooldownBeforeNextRequest(), 1) << "a skipped pause does not double it";
    // Skips the second pause as well. The third attempt is held, so it runs until Finish() is
    // called.
    loader->RetryNow();
    ASSERT_EQ(inner->AttemptTimes().size(), 3u);
    loader->RetryNow();  // an attempt runs: nothing to skip
    EXPECT_EQ(inner->AttemptTimes().size(), 3u);
    inner->Finish(LoadStatus::Success);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events->Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(failed.size(), 2u) << "a success is not a failed attempt";
}

// The cancel is handed to the running attempt, and its Cancel result must end the load, not count
// as a failure to retry.
TEST_F(RestartOnErrorTest, CancelDuringAnAttemptEndsWithoutAPause) {
    inner->Script({ScriptedFileLoader::Held});
    auto load = loader->Load();
    EXPECT_TRUE(loader->IsLoading());
    loader->Cancel();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    EXPECT_EQ(inner->CancelCount(), 1);
    EXPECT_EQ(events->Events(), (Events{"start", "end Cancel"}));
    EXPECT_FALSE(loader->IsLoading());
    loader->Cancel();  // idle now: only passed on
    EXPECT_EQ(events->Events(), (Events{"start", "end Cancel"}));
}

TEST_F(RestartOnErrorTest, LoadDuringAPauseAnswersInProgressAndRaisesNothing) {
    inner->Script({LoadStatus::ConnectionError, LoadStatus::Success});
    auto load = loader->Load();
    // Between attempts the wrapped loader is idle, so the wrapper has to know by itself that a
    // load is under way.
    ASSERT_FALSE(inner->IsLoading());
    auto busy = loader->Load();
    ASSERT_TRUE(busy.IsDone());
    EXPECT_EQ(busy.Result(), LoadStatus::InProgress);
    EXPECT_EQ(events->Events(), Events{"start"});
    // The refused call must not disturb the first load, whose pause still ends after 1 s and leads
    // to success.
    harness.AdvanceTime(1.1);
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events->Events(), (Events{"start", "success", "end Success"}));
}

TEST_F(RestartOnErrorTest, AnAlreadyLoadedFileIsAnsweredInsideTheCallWithoutAnAttempt) {
    inner->Script({LoadStatus::Success});
    auto first = loader->Load();
    ASSERT_TRUE(first.IsDone());
    // Leaves only the second load's events to compare.
    events->Clear();
    auto again = loader->Load();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), LoadStatus::Success);
    EXPECT_EQ(events->Events(), (Events{"start", "success", "end Success"}));
    // The full set of events came from the wrapper alone: the wrapped loader was not asked a
    // second time.
    EXPECT_EQ(inner->AttemptTimes().size(), 1u);
}

TEST_F(RestartOnErrorTest, TheWrappedLoadersProgressIsPassedOn) {
    inner->Script({ScriptedFileLoader::Held});
    auto load = loader->Load();
    // The held attempt stays open, so progress can be raised by hand while it runs.
    inner->RaiseProgress(0);
    inner->RaiseProgress(40);
    inner->Finish(LoadStatus::Success);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(events->Events(),
              (Events{"start", "progress 0", "progress 40", "success", "end Success"}));
}

TEST_F(RestartOnErrorTest, DestroyedDuringAPauseItsLoadEndsWithCancel) {
    inner->Script({LoadStatus::ConnectionError});
    auto load = loader->Load();
    // The recorder goes before the loader it is attached to. The load handle outlives both and
    // must still get a result, or whoever waits on it would wait forever.
    events.reset();
    loader.reset();
    // Passes the moment at which the 1 s pause would have ended, so a timer still tied to the
    // destroyed wrapper would fire here.
    harness.AdvanceTime(2);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
}

// Over a real transfer: between a failed attempt's end and its pause the temporary file is
// still being deleted on a worker. The load must count as running all along, and a Cancel() or a
// second Load() landing in any frame of the chain must be honoured.
class RestartOnErrorOverFileLoaderTest : public test::LoaderTest {};

TEST_F(RestartOnErrorOverFileLoaderTest, TheLoadCountsAsRunningInEveryFrameUntilItsEnd) {
    server.AddStatus("/v12/a/name.txt", 404);
    FileLoaderRestartOnError loader(std::make_unique<FileLoader>("v12/a/name.txt", Location()));
    auto load = loader.Load();
    // Runs until the second request reaches the server, which takes in the first transfer, the
    // deletion of its file and the whole pause. In steps of 0.05 s, a 1 s pause alone is 20
    // frames.
    for (int frame = 0; frame < 200 && server.RequestCount("/v12/a/name.txt") < 2; ++frame) {
        ASSERT_TRUE(loader.IsLoading()) << "frame " << frame;
        auto second = loader.Load();
        ASSERT_TRUE(second.IsDone());
        ASSERT_EQ(second.Result(), LoadStatus::InProgress) << "frame " << frame;
        harness.AdvanceTime(0.05);
    }
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
}

TEST_F(RestartOnErrorOverFileLoaderTest, ACancelRightAfterTheFailedTransferEndsTheLoad) {
    server.AddStatus("/v12/a/name.txt", 404);
    FileLoaderRestartOnError loader(std::make_unique<FileLoader>("v12/a/name.txt", Location()));
    test::EventRecorder events(loader);
    auto load = loader.Load();
    // The first frame in which the server has answered: the transfer is ending or tidying up.
    ASSERT_TRUE(
        harness.RunUntil([&] { return server.RequestCount("/v12/a/name.txt") == 1u; }, 3000));
    // The transfer may already have its failure by now, so the wrapped loader need not end with
    // Cancel. The wrapper has to remember the cancel and drop the pause or the next attempt.
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load)) << "the cancel was lost";
    // Well past the first pause of 1 s, so a repeat that was still planned would reach the server
    // and be counted.
    harness.AdvanceTime(5.0);
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    EXPECT_EQ(events.Milestones(), (Events{"start", "end Cancel"}));
    EXPECT_EQ(server.RequestCount("/v12/a/name.txt"), 1u) << "no attempt after the cancel";
}

// A file missing from the bucket does not appear by asking again: a 404 is asked for again at
// most three times a run, then the load ends with its failure, and a later load of the same key
// ends at once without a request. Other failures keep the back-off.
TEST_F(RestartOnErrorOverFileLoaderTest, A404IsAskedForAgainAtMostThreeTimesARun) {
    server.AddStatus("/v12/gone.png", 404);
    server.AddStatus("/v12/broken.png", 500);
    FileLoaderRestartOnError gone(std::make_unique<FileLoader>("v12/gone.png", Location()));
    FileLoaderRestartOnError broken(std::make_unique<FileLoader>("v12/broken.png", Location()));
    auto load = gone.Load();
    // Runs beside the other load to show that the limit belongs to the 404 and not to failures in
    // general.
    auto other = broken.Load();
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            // Each check also moves time on by half a second, so the pauses of 1 + 2 + 4 = 7 s
            // pass in about 14 checks.
            harness.AdvanceTime(0.5);
            return load.IsDone();
        },
        3000));
    EXPECT_EQ(load.Result(), LoadStatus::ConnectionError);
    // The first request and three repeats.
    EXPECT_EQ(server.RequestCount("/v12/gone.png"), 4u);
    // A 500 keeps the back-off past the fourth request.
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            harness.AdvanceTime(0.5);
            // The fifth request comes after pauses of 1 + 2 + 4 + 8 = 15 s, one repeat more than a
            // 404 is allowed.
            return server.RequestCount("/v12/broken.png") >= 5u;
        },
        3000));
    EXPECT_FALSE(other.IsDone());

    // A new wrapper and a new loader for the same key: the giving up is remembered outside both,
    // so making the objects again does not bring the requests back.
    FileLoaderRestartOnError later(std::make_unique<FileLoader>("v12/gone.png", Location()));
    auto again = later.Load();
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_EQ(again.Result(), LoadStatus::ConnectionError);
    EXPECT_EQ(server.RequestCount("/v12/gone.png"), 4u) << "no request once given up";
    // This load would go on retrying, so it is ended here and seen to finish before the test
    // leaves.
    broken.Cancel();
    ASSERT_TRUE(RunUntilDone(other));
}

}  // namespace
}  // namespace loaders
