/*
 * Drives TesselWebRequestRawLoader against the fixture's test HTTP server and checks both the task
 * it returns and the files it leaves on disk. A load that finds its target in place ends inside
 * the call; otherwise the body goes into a locked temporary file beside the target, is synced, and
 * is then moved to its final name. The tests advance a running load by pumping engine frames until
 * its task is done. Failures reach the caller in two ways: a refused, aborted or unwritable
 * transfer is a LoadResult with an error text, while a failed sync, a failed move or an unusable
 * URL makes Result() throw. After a failed or cancelled load the cache folder must hold no files.
 */
#include "loaders/tessel_web_request_raw_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "loaders/loader_test_fixture.h"
#include "platform/storage/file_lock.h"
#include "platform/storage/io_error.h"
#include "platform/storage/scoped_file_fault.h"

namespace loaders {
namespace {

using namespace std::chrono_literals;
using testing_support::TestHttpServer;

// Eight of a–z and 0–5, a dot, three more (and then `suffix`).
bool IsEightDotThree(const std::string& name, std::string_view suffix = "") {
    auto isNameChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '5'); };
    // The size test has to come first: it guarantees at least 12 characters, so substr(12) cannot
    // throw and name[8] exists. With the suffix ".temp" a name such as "abcdefgh.ijk.temp" has 12
    // + 5 = 17 characters.
    if (name.size() != 12 + suffix.size() || name.substr(12) != suffix || name[8] != '.') {
        return false;
    }
    // Index 8 is the dot already checked above, so it is skipped here; the other eleven positions
    // must be name characters.
    for (size_t i = 0; i < 12; ++i) {
        if (i != 8 && !isNameChar(name[i])) {
            return false;
        }
    }
    return true;
}

class RawLoaderTest : public test::LoaderTest {
protected:
    // Every progress value the loader raised.
    std::vector<int32_t> WatchProgress(TesselWebRequestRawLoader& loader) {
        // The handler captures the fixture, and the loaders are locals of the test bodies, so they
        // are gone before the list they append to. Tests read the member after the load has run.
        loader.OnProgressUpdate.Subscribe([this](int32_t percent) { progress.push_back(percent); });
        return progress;
    }
    std::vector<int32_t> progress;
};

TEST_F(RawLoaderTest, ATargetInPlaceIsTheAnswerWithoutARequest) {
    TesselWebRequestRawLoader loader;
    WatchProgress(loader);
    auto target = Root() / "in-place" / "file.bin";
    Write(target, "cached");
    // The server offers different content under the same name, so a needless download would show
    // in the request count and also in the text of the file.
    server.AddBody("/file.bin", "fresh");
    auto load = loader.Load(server.Url("/file.bin"), target);
    // No frame is run before this check, so an answer that needed even one frame would fail here.
    ASSERT_TRUE(load.IsDone()) << "answered inside the call";
    EXPECT_EQ(load.Result(), (LoadResult{200, std::nullopt, server.Url("/file.bin")}));
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_EQ(server.RequestCount("/file.bin"), 0u);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(FilesUnder(target.parent_path()), std::vector<std::string>{"file.bin"});
    EXPECT_EQ(Read(target), "cached");
}

TEST_F(RawLoaderTest, CreatesADeepMissingFolderAndMovesTheBodyIntoPlace) {
    TesselWebRequestRawLoader loader;
    WatchProgress(loader);
    // The body is 3 << 20 = 3,145,728 bytes, and none of the folders below Root() / "cache" are
    // created by the test.
    server.AddGeneratedBody("/v12/big.bin", 3 << 20);
    auto target = Root() / "cache" / "a" / "b" / "c" / "big.bin";
    auto load = loader.Load(server.Url("/v12/big.bin"), target);
    EXPECT_TRUE(loader.IsLoading());
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), (LoadResult{200, std::nullopt, server.Url("/v12/big.bin")}));
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_TRUE(TestHttpServer::FileHoldsPattern(target.string(), 3 << 20));
    // The listing must hold the target alone: a temporary file that was copied instead of moved
    // would appear as a second entry.
    EXPECT_EQ(FilesUnder(target.parent_path()), std::vector<std::string>{"big.bin"});
}

TEST_F(RawLoaderTest, AnHttpErrorLeavesNoFileAndNoTemporaryFile) {
    TesselWebRequestRawLoader loader;
    auto target = Root() / "cache" / "v12" / "missing.png";
    auto load = loader.Load(server.Url("/v12/missing.png"), target);
    ASSERT_TRUE(RunUntilDone(load));
    // An HTTP error status is an ordinary result, not an exception, so Result() can be read
    // without a catch.
    LoadResult result = load.Result();
    EXPECT_EQ(result.ResponseCode, 404);
    EXPECT_EQ(result.Error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(result.UrlToFile, server.Url("/v12/missing.png"));
    EXPECT_EQ(result.Outcome, platform::web::TransferOutcome::HttpStatus);
    EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
}

TEST_F(RawLoaderTest, CancelAbortsAndLeavesNothingAnywhere) {
    TesselWebRequestRawLoader loader;
    loader.Cancel();  // idle: nothing happens
    // 4 MiB in pieces of 16 KiB is 256 pieces, and at 20 ms apiece the body takes about five
    // seconds, so the transfer is still under way when it is cancelled.
    server.AddSlowBody("/slow.bin", 4 << 20, 16 << 10, 20ms);
    auto target = Root() / "cache" / "slow.bin";
    auto load = loader.Load(server.Url("/slow.bin"), target);
    // Waiting until the server has seen the request makes the cancel hit a transfer that is really
    // running, not one that has yet to start.
    ASSERT_TRUE(server.WaitForRequest("/slow.bin", 5s));
    harness.RunFrames(3);
    ASSERT_FALSE(load.IsDone());
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    LoadResult result = load.Result();
    EXPECT_EQ(result.ResponseCode, 0);
    ASSERT_TRUE(result.Error.has_value());
    EXPECT_NE(result.Error->find("Request aborted"), std::string::npos) << *result.Error;
    EXPECT_EQ(result.Outcome, platform::web::TransferOutcome::Aborted);
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
}

TEST_F(RawLoaderTest, ProgressIsTheTruncatedWholePercentRaisedOnlyWhenItChanges) {
    TesselWebRequestRawLoader loader;
    WatchProgress(loader);
    // Truncation gives 0, 0, 0, 50 and 99: 0.009 is 0.9 percent and stays 0, and 0.999 is 99.9
    // percent and must not round up to 100. The first 0 is raised although nothing has arrived, so
    // the loader's remembered percent cannot start out as 0.
    for (float poll : {0.0f, 0.004f, 0.009f, 0.5f, 0.999f}) {
        loader.InvokeOnProgressUpdateIfProgressChanged(poll);
    }
    EXPECT_EQ(progress, (std::vector<int32_t>{0, 50, 99}));
}

TEST_F(RawLoaderTest, EveryTransferStartsItsProgressAgainFromZero) {
    TesselWebRequestRawLoader loader;
    WatchProgress(loader);
    server.AddSlowBody("/one.bin", 256 << 10, 16 << 10, 5ms);
    server.AddSlowBody("/two.bin", 256 << 10, 16 << 10, 5ms);
    auto first = loader.Load(server.Url("/one.bin"), Root() / "cache" / "one.bin");
    ASSERT_TRUE(RunUntilDone(first));
    // The subscription lasts for both loads of this loader, so the first list is copied and the
    // member cleared before the second load adds to it.
    auto firstProgress = progress;
    progress.clear();
    auto second = loader.Load(server.Url("/two.bin"), Root() / "cache" / "two.bin");
    ASSERT_TRUE(RunUntilDone(second));
    for (const auto& values : {firstProgress, progress}) {
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.front(), 0);
        for (size_t i = 1; i < values.size(); ++i) {
            // Percents may skip values, since how many are seen depends on the timing of the
            // frames, but each must be larger than the one before.
            EXPECT_GT(values[i], values[i - 1]) << "a repeated or falling percent";
        }
        EXPECT_LE(values.back(), 100);
    }
}

TEST_F(RawLoaderTest, TheTemporaryFileHasARandomEightDotThreeNameBesideTheTarget) {
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        std::string name = TesselWebRequestRawLoader::RandomFileName();
        EXPECT_TRUE(IsEightDotThree(name)) << name;
        names.insert(name);
    }
    // Eleven characters out of 32 make a repeat among 50 names very unlikely; the limit still
    // tolerates up to four repeats, so it catches a generator that is stuck or poorly seeded.
    EXPECT_GT(names.size(), 45u);

    TesselWebRequestRawLoader loader;
    // The slow body, 64 pieces at 20 ms or about 1.3 seconds, keeps the temporary file on disk
    // long enough to be listed.
    server.AddSlowBody("/slow.bin", 1 << 20, 16 << 10, 20ms);
    auto target = Root() / "cache" / "v12" / "slow.bin";
    auto load = loader.Load(server.Url("/slow.bin"), target);
    ASSERT_TRUE(harness.RunUntil([&] { return !FilesUnder(target.parent_path()).empty(); }));
    auto during = FilesUnder(target.parent_path());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(IsEightDotThree(during[0], ".temp")) << during[0];
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
}

// The lock is what the start-up sweep of leftover temporary files respects, in this process and
// in any other.
TEST_F(RawLoaderTest, ARunningTransferHoldsALockOnItsTemporaryFileUntilItIsGone) {
    TesselWebRequestRawLoader loader;
    server.AddSlowBody("/slow.bin", 1 << 20, 16 << 10, 20ms);
    auto target = Root() / "cache" / "slow.bin";
    auto load = loader.Load(server.Url("/slow.bin"), target);
    ASSERT_TRUE(harness.RunUntil([&] { return !FilesUnder(target.parent_path()).empty(); }));
    const auto temporary = target.parent_path() / FilesUnder(target.parent_path())[0];
    // The file was listed just above, so null here means that the lock could not be taken, even
    // from within the same process.
    EXPECT_EQ(platform::storage::FileLock::TryExisting(temporary), nullptr);
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

// A power cut between the rename and the device's own flush would leave an empty file at the
// target, which the next run takes from the cache: the body is synced before the move, and a
// sync that fails moves nothing.
TEST_F(RawLoaderTest, TheBodyIsSyncedToTheDeviceBeforeItIsMovedIntoPlace) {
    using platform::storage::FaultRule;
    using platform::storage::FileOperation;
    server.AddGeneratedBody("/body.bin", 64 << 10);
    auto target = Root() / "cache" / "body.bin";
    // The rule fails only a sync of a path matching ".temp". The hit count of 1 below proves that
    // the temporary file was synced, and so that the exception comes from this step.
    platform::storage::ScopedFileFault fault(FaultRule{FileOperation::Sync, ".temp", EIO});
    TesselWebRequestRawLoader loader;
    auto load = loader.Load(server.Url("/body.bin"), target);
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(fault.HitCount(), 1);
    EXPECT_THROW(load.Result(), platform::storage::IOError);
    EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
}

// A body that cannot be written ends with an error text even when the server said 200: nothing
// is moved into place and no temporary file stays behind.
TEST_F(RawLoaderTest, AFailedWriteOfTheBodyMovesNothing) {
    using platform::storage::FaultRule;
    using platform::storage::FileOperation;
    using platform::web::TransferOutcome;
    // A full device is told apart by the outcome, whatever the error's text.
    const std::vector<std::pair<FaultRule, TransferOutcome>> faults = {
        {FaultRule{FileOperation::Write, ".temp", EIO}, TransferOutcome::Refused},
        {FaultRule::StorageFull(FileOperation::Write, ".temp"), TransferOutcome::DiskFull},
    };
    server.AddGeneratedBody("/body.bin", 64 << 10);
    for (const auto& [rule, outcome] : faults) {
        SCOPED_TRACE(ToString(outcome));
        // The fault is scoped to one pass, so the first rule is gone before the second case
        // starts. It is declared ahead of the loader and therefore outlives it.
        platform::storage::ScopedFileFault fault(rule);
        TesselWebRequestRawLoader loader;
        auto target = Root() / "cache" / "body.bin";
        auto load = loader.Load(server.Url("/body.bin"), target);
        ASSERT_TRUE(RunUntilDone(load));
        LoadResult result = load.Result();
        ASSERT_TRUE(result.Error.has_value());
        EXPECT_FALSE(result.Error->empty());
        EXPECT_EQ(result.ResponseCode, 200) << "the server's answer stands; the write failed";
        EXPECT_EQ(result.Outcome, outcome);
        EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
        EXPECT_GT(fault.HitCount(), 0);
    }
}

TEST_F(RawLoaderTest, FailuresOutsideTheTransferAreExceptionsAfterTheTemporaryFileIsGone) {
    using platform::storage::FaultRule;
    using platform::storage::FileOperation;
    server.AddGeneratedBody("/body.bin", 1000);
    {
        TesselWebRequestRawLoader loader;
        // Here the body arrives and is written without trouble; only the final move fails. That
        // failure has no place in a LoadResult and comes out of Result() as an IOError.
        platform::storage::ScopedFileFault fault(FaultRule::StorageFull(FileOperation::Move));
        auto load = loader.Load(server.Url("/body.bin"), Root() / "cache" / "body.bin");
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_TRUE(load.IsFaulted());
        EXPECT_THROW(load.Result(), platform::storage::IOError);
        EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
        EXPECT_FALSE(loader.IsLoading());
    }
    {
        TesselWebRequestRawLoader loader;
        // Load() itself does not throw for a malformed URL: the failure is carried by the returned
        // task, so callers have a single place to look for it.
        auto load = loader.Load("not a url", Root() / "cache" / "x.bin");
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_TRUE(load.IsFaulted());
        EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
        EXPECT_FALSE(loader.IsLoading());
    }
}

TEST_F(RawLoaderTest, DestroyedWhileLoadingItEndsAsAbortedAndLeavesNothing) {
    server.AddSlowBody("/slow.bin", 4 << 20, 16 << 10, 20ms);
    // The task is declared outside the inner scope because it must outlive the loader and still be
    // completed after the loader's destructor has run.
    engine::core::Task<LoadResult> load;
    {
        TesselWebRequestRawLoader loader;
        load = loader.Load(server.Url("/slow.bin"), Root() / "cache" / "slow.bin");
        ASSERT_TRUE(server.WaitForRequest("/slow.bin", 5s));
        harness.RunFrames(2);
    }
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result().ResponseCode, 0);
    EXPECT_EQ(load.Result().Error, "Request aborted");
    // The temporary file may disappear a little after the task has ended, so some more frames are
    // allowed. The return value is ignored because the next line makes the actual check.
    harness.RunUntil([&] { return FilesUnder(Root() / "cache").empty(); }, 200);
    EXPECT_TRUE(FilesUnder(Root() / "cache").empty());
}

}  // namespace
}  // namespace loaders
