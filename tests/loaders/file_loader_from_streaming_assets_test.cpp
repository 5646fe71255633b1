/*
 * Loads packaged files by key into the cache folder and judges each load by four things together:
 * its result, its events, the log and the error reports. The fixture writes the packaged files, a
 * test makes a loader for one key, and a recorder attached just before the load under test notes
 * what it raises. Some loads end inside the Load() call and others over later frames, so a test
 * either asserts IsDone() at once or runs frames with RunUntilDone() first. A load that fails must
 * leave no file in the cache.
 */
#include "loaders/file_loader_from_streaming_assets.h"

#include <gtest/gtest.h>

#include "loaders/file_loader_restart_on_error.h"
#include "loaders/key_path.h"
#include "loaders/loader_test_fixture.h"
#include "platform/storage/scoped_file_fault.h"

namespace loaders {
namespace {

using engine::core::LogLevel;
using platform::storage::FaultRule;
using platform::storage::FileOperation;
using platform::storage::ScopedFileFault;
using Events = std::vector<std::string>;
namespace fs = std::filesystem;

class PackagedLoaderTest : public test::LoaderTest {
protected:
    // Only the packaged side is filled. The cache starts without these files, so a first load has
    // to make a real copy.
    PackagedLoaderTest() {
        Write(AssetsFolder() / "objectsList.json", "[]");
        Write(AssetsFolder() / "v12" / "Mod One" / "addon_name.txt", "{\"Name\":[]}");
    }
};

TEST_F(PackagedLoaderTest, CopiesThePackagedFileToTheSameRelativePathInTheCache) {
    FileLoaderFromStreamingAssets loader("v12/Mod One/addon_name.txt", CacheFolder());
    EXPECT_EQ(loader.TargetPath(), CacheFolder() / "v12" / "Mod One" / "addon_name.txt");
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(loader.SourceUrl().rfind("file://", 0), 0u);
    test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    // Milestones leave out progress, which depends on timing and is checked apart.
    EXPECT_EQ(events.Milestones(), (Events{"start", "success", "end Success"}));
    // A small local copy may be done before the first poll, which then raises no progress.
    EXPECT_TRUE(events.Progress().empty() || events.Progress().front() == 0);
    EXPECT_EQ(loader.PathToLoadedFile(), loader.TargetPath());
    EXPECT_EQ(Read(loader.TargetPath()), "{\"Name\":[]}");
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(PackagedLoaderTest, AnAlreadyLoadedFileIsAnsweredWithoutAnyEvent) {
    FileLoaderFromStreamingAssets loader("objectsList.json", CacheFolder());
    auto first = loader.Load();
    ASSERT_TRUE(RunUntilDone(first));
    // Attached after the first load has ended, so anything recorded would come from the second.
    test::EventRecorder events(loader);
    auto again = loader.Load();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), LoadStatus::Success);
    EXPECT_TRUE(events.Events().empty());

    // Wrapped, the wrapper answers from its own test and does raise its events.
    FileLoaderRestartOnError wrapper(
        std::make_unique<FileLoaderFromStreamingAssets>("objectsList.json", CacheFolder()));
    // This loader is new and has loaded nothing itself yet. The first call gives it its file, so
    // that the second one tests the wrapper's own answer.
    auto wrappedFirst = wrapper.Load();
    ASSERT_TRUE(RunUntilDone(wrappedFirst));
    test::EventRecorder wrapperEvents(wrapper);
    auto wrappedAgain = wrapper.Load();
    ASSERT_TRUE(wrappedAgain.IsDone());
    EXPECT_EQ(wrapperEvents.Events(), (Events{"start", "success", "end Success"}));
}

TEST_F(PackagedLoaderTest, ACopyLeftByAnEarlierRunIsTakenInsideTheCall) {
    // The cached text differs from the packaged "[]", so reading "[1]" at the end proves that the
    // old copy was kept and not written over.
    Write(CacheFolder() / "objectsList.json", "[1]");
    FileLoaderFromStreamingAssets loader("objectsList.json", CacheFolder());
    test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(Read(*loader.PathToLoadedFile()), "[1]");
}

// Here the transfer itself fails, which gives ConnectionError with one log line and one report.
// Failures of file calls, in the next test, map differently and are not logged.
TEST_F(PackagedLoaderTest, AMissingKeyIsMappedByToLoadResult) {
    FileLoaderFromStreamingAssets loader("v12/missing.json", CacheFolder());
    test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::ConnectionError);
    EXPECT_EQ(events.Milestones(), (Events{"start", "end ConnectionError"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    EXPECT_FALSE(loader.PathToLoadedFile().has_value());
    EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
}

// Outside the transfer every I/O failure counts as a full disk, whatever its cause, and is
// reported with its stack trace but not logged; an access refusal is silent.
TEST_F(PackagedLoaderTest, FileCallFailuresMapToDiskFullOrNoAccess) {
    // One injected fault and what must come of it. The number of "error" reports is also the
    // number of all reports, so a report of another kind fails the row.
    struct Row {
        const char* name;
        FaultRule fault;
        LoadStatus expected;
        size_t errorReports;
    };
    // The faults strike at different steps: creating the folder, opening the ".temp" file and
    // moving it into place. The outcome must follow the kind of error, not the step.
    const std::vector<Row> rows = {
        {"any I/O error on the move", FaultRule{FileOperation::Move, "", EIO}, LoadStatus::DiskFull,
         1},
        {"storage full creating the folder", FaultRule::StorageFull(FileOperation::CreateDirectory),
         LoadStatus::DiskFull, 1},
        {"access refused on the move", FaultRule::AccessDenied(FileOperation::Move),
         LoadStatus::NoAccess, 0},
        {"storage full making the copy's file",
         FaultRule::StorageFull(FileOperation::OpenForWrite, ".temp"), LoadStatus::DiskFull, 1},
        {"access refused making the copy's file",
         FaultRule::AccessDenied(FileOperation::OpenForWrite, ".temp"), LoadStatus::NoAccess, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both recorders live for the whole test, so without clearing, one row's report would be
        // counted again in the next.
        log.Clear();
        reports.Clear();
        // In force until the end of this pass of the loop, so it covers the whole load and is gone
        // before the next row sets its own.
        ScopedFileFault fault(row.fault);
        FileLoaderFromStreamingAssets loader("objectsList.json", CacheFolder());
        test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.expected);
        EXPECT_EQ(events.Milestones(),
                  (Events{"start", "end " + std::string(ToString(row.expected))}));
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(reports.Count("error"), row.errorReports);
        EXPECT_EQ(reports.Count(), row.errorReports);
        // The rows with refused access have no report, so element 0 may be read only here.
        if (row.errorReports == 1) {
            const auto report = reports.Reports()[0];
            EXPECT_NE(report.condition.find("platform::storage::IOError"), std::string::npos);
            EXPECT_NE(report.condition.find("\n  at "), std::string::npos) << report.condition;
            EXPECT_EQ(report.stackTrace, report.condition);
        }
        // The next row relies on this too: a file left in the cache would be taken as it is, and
        // the load would never reach the fault.
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    }
}

// Joined to the cache folder, this key would climb out of it. It is refused before a path is
// formed, so the load ends inside the call.
TEST_F(PackagedLoaderTest, AnUnsafeKeyIsAnUnknownErrorReportedWithSourceAndTarget) {
    FileLoaderFromStreamingAssets loader("../outside.json", CacheFolder());
    test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
    EXPECT_EQ(events.Events(), (Events{"start", "end UnknownError"}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "\"../outside.json\""), 1u);
    ASSERT_EQ(reports.Count("error"), 1u);
    // The condition is the source and the target with a space between them. With both empty, only
    // the space is left.
    EXPECT_EQ(reports.Reports()[0].condition, " ") << "neither source nor target was formed";
    EXPECT_NE(reports.Reports()[0].stackTrace.find("UnsafeKeyError"), std::string::npos);
    EXPECT_FALSE(fs::exists(Root() / "outside.json"));
    EXPECT_FALSE(fs::exists(Root() / "cache"));
}

TEST_F(PackagedLoaderTest, ACancelledCopyEndsAsCancelThroughTheResult) {
    // 8 << 20 is 8,388,608 bytes, enough to make it likely that the copy is still running when
    // Cancel() comes.
    std::string big(8 << 20, 'x');
    Write(AssetsFolder() / "big.bin", big);
    FileLoaderFromStreamingAssets loader("big.bin", CacheFolder());
    test::EventRecorder events(loader);
    auto load = loader.Load();
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    // A local read may finish before the abort reaches it; either way nothing is half done.
    if (load.Result() == LoadStatus::Cancel) {
        EXPECT_EQ(events.Milestones(), (Events{"start", "end Cancel"}));
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    } else {
        EXPECT_EQ(load.Result(), LoadStatus::Success);
        EXPECT_EQ(Read(loader.TargetPath()).size(), big.size());
    }
    // Neither outcome is an error, so both must stay out of the log and the reports.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

}  // namespace
}  // namespace loaders
