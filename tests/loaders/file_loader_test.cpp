#include "loaders/file_loader.h"

#include <gtest/gtest.h>

#include <chrono>

#include "loaders/key_path.h"
#include "loaders/loader_test_fixture.h"
#include "platform/storage/io_error.h"
#include "platform/storage/scoped_file_fault.h"

namespace loaders {
namespace {

using namespace std::chrono_literals;
using engine::core::LogLevel;
using platform::storage::FaultRule;
using platform::storage::FileOperation;
using platform::storage::ScopedFileFault;
using testing_support::TestHttpServer;
using Events = std::vector<std::string>;
namespace fs = std::filesystem;

class FileLoaderTest : public test::LoaderTest {};

TEST_F(FileLoaderTest, TheKeyGivesTheAddressAndTheCachePath) {
    FileLoader loader("v12/objectsList.json", Location());
    EXPECT_EQ(loader.DownloadUrl(), server.Url("/v12/objectsList.json"));
    EXPECT_EQ(loader.LocalPath(), Root() / "cache" / "FillData" / "v12" / "objectsList.json");
    EXPECT_FALSE(loader.PathToLoadedFile().has_value());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(FileLoaderTest, ADownloadRaisesStartProgressSuccessThenEnd) {
    server.AddGeneratedBody("/v12/objectsList.json", 2 << 20);
    FileLoader loader("v12/objectsList.json", Location());
    test::EventRecorder events(loader);
    auto load = loader.Load();
    // The first poll runs inside the call, before the first frame.
    EXPECT_EQ(events.Events(), (Events{"start", "progress 0"}));
    EXPECT_TRUE(loader.IsLoading());
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Milestones(), (Events{"start", "success", "end Success"}));
    ASSERT_FALSE(events.Progress().empty());
    EXPECT_EQ(events.Progress().front(), 0);
    EXPECT_EQ(loader.PathToLoadedFile(), loader.LocalPath());
    EXPECT_TRUE(loader.IsLoaded());
    EXPECT_TRUE(TestHttpServer::FileHoldsPattern(loader.LocalPath().string(), 2 << 20));
    EXPECT_EQ(FilesUnder(CacheFolder()), Events{"v12/objectsList.json"});
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

// With the file in place, every event is raised inside the call and nothing is requested:
// after a success of this loader, and for a file an earlier run left in the cache.
TEST_F(FileLoaderTest, AFileInPlaceIsAnsweredInsideTheCallWithoutARequest) {
    server.AddBody("/v12/a/name.txt", "name");
    FileLoader loader("v12/a/name.txt", Location());
    auto first = loader.Load();
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_EQ(first.Result(), LoadStatus::Success);

    test::EventRecorder events(loader);
    auto again = loader.Load();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Events(), (Events{"start", "success", "end Success"}));

    FileLoader fresh("v12/a/name.txt", Location());
    test::EventRecorder freshEvents(fresh);
    auto left = fresh.Load();
    ASSERT_TRUE(left.IsDone());
    EXPECT_EQ(left.Result(), LoadStatus::Success);
    EXPECT_EQ(freshEvents.Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(fresh.PathToLoadedFile(), fresh.LocalPath());
    EXPECT_EQ(server.RequestCount("/v12/a/name.txt"), 1u);
}

TEST_F(FileLoaderTest, ASecondLoadWhileLoadingAnswersInProgressAndRaisesNothing) {
    server.AddSlowBody("/v12/big.zip", 512 << 10, 32 << 10, 5ms);
    FileLoader loader("v12/big.zip", Location());
    test::EventRecorder first(loader);
    test::EventRecorder second(loader);
    auto load = loader.Load();
    first.Clear();
    second.Clear();
    auto busy = loader.Load();
    ASSERT_TRUE(busy.IsDone());
    EXPECT_EQ(busy.Result(), LoadStatus::InProgress);
    EXPECT_TRUE(first.Events().empty());
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    for (const auto* recorder : {&first, &second}) {
        EXPECT_EQ(recorder->Milestones(), (Events{"success", "end Success"}));
    }
    EXPECT_EQ(server.RequestCount("/v12/big.zip"), 1u);
}

TEST_F(FileLoaderTest, AFileRemovedFromTheCacheIsDownloadedAgain) {
    server.AddBody("/v12/icon.png", "png");
    FileLoader loader("v12/icon.png", Location());
    auto first = loader.Load();
    ASSERT_TRUE(RunUntilDone(first));
    fs::remove(*loader.PathToLoadedFile());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_TRUE(loader.PathToLoadedFile().has_value()) << "the path is never cleared";
    auto second = loader.Load();
    EXPECT_FALSE(second.IsDone());
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second.Result(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount("/v12/icon.png"), 2u);
    EXPECT_EQ(Read(*loader.PathToLoadedFile()), "png");
}

TEST_F(FileLoaderTest, ServerAnswersMapToStatusesWithTheirLogEntriesAndReports) {
    struct Row {
        int status;
        LoadStatus expected;
        size_t errorEntries;
        size_t reports;
    };
    const std::vector<Row> rows = {
        // Server faults are not reported as ours but leave their log line.
        {403, LoadStatus::InternalError, 1, 0},   {500, LoadStatus::InternalError, 1, 0},
        {502, LoadStatus::InternalError, 1, 0},   {404, LoadStatus::ConnectionError, 1, 1},
        {410, LoadStatus::ConnectionError, 1, 1}, {503, LoadStatus::ConnectionError, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        log.Clear();
        reports.Clear();
        std::string key = "v12/status/" + std::to_string(row.status) + ".json";
        server.AddStatus("/" + key, row.status, "error page");
        FileLoader loader(key, Location());
        test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.expected);
        EXPECT_EQ(events.Milestones(),
                  (Events{"start", "end " + std::string(ToString(row.expected))}));
        EXPECT_EQ(log.Count(LogLevel::Error), row.errorEntries);
        EXPECT_EQ(log.Count(), row.errorEntries);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, std::to_string(row.status) + " "),
                  row.errorEntries);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, server.Url("/" + key)), row.errorEntries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_FALSE(loader.PathToLoadedFile().has_value());
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    }
}

TEST_F(FileLoaderTest, CancelDuringTheTransferEndsWithCancelSilently) {
    server.AddSlowBody("/v12/big.zip", 4 << 20, 16 << 10, 20ms);
    FileLoader loader("v12/big.zip", Location());
    loader.Cancel();  // idle: nothing happens
    test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(server.WaitForRequest("/v12/big.zip", 5s));
    harness.RunFrames(3);
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    EXPECT_EQ(events.Milestones(), (Events{"start", "end Cancel"}));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_FALSE(loader.PathToLoadedFile().has_value());
    EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
}

// Failures of the file calls around the transfer, injected into the platform's file layer,
// through the exception table and HandleIOException.
TEST_F(FileLoaderTest, FileCallFailuresMapByKindAndCondition) {
    struct Row {
        const char* name;
        FaultRule fault;
        LoadStatus expected;
        size_t exceptionEntries;
        size_t reports;
    };
    const std::vector<Row> rows = {
        {"storage full on the move", FaultRule::StorageFull(FileOperation::Move),
         LoadStatus::DiskFull, 1, 0},
        {"I/O pending on the move", FaultRule::IOPending(FileOperation::Move),
         LoadStatus::InternalError, 1, 0},
        {"unclassified I/O error", FaultRule{FileOperation::Move, "", EIO},
         LoadStatus::UnknownError, 2, 1},
        {"access refused creating the folder",
         FaultRule::AccessDenied(FileOperation::CreateDirectory), LoadStatus::NoAccess, 1, 0},
        {"storage full creating the folder", FaultRule::StorageFull(FileOperation::CreateDirectory),
         LoadStatus::DiskFull, 1, 0},
        {"storage full making the download's file",
         FaultRule::StorageFull(FileOperation::OpenForWrite, ".temp"), LoadStatus::DiskFull, 1, 0},
        {"access refused making the download's file",
         FaultRule::AccessDenied(FileOperation::OpenForWrite, ".temp"), LoadStatus::NoAccess, 1, 0},
    };
    server.AddBody("/v12/file.bin", "body");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        reports.Clear();
        ScopedFileFault fault(row.fault);
        FileLoader loader("v12/file.bin", Location());
        test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.expected);
        EXPECT_EQ(events.Milestones(),
                  (Events{"start", "end " + std::string(ToString(row.expected))}));
        EXPECT_EQ(log.Count(LogLevel::Exception), row.exceptionEntries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_FALSE(loader.PathToLoadedFile().has_value());
        EXPECT_EQ(FilesUnder(CacheFolder()), Events{}) << "no temporary file left";
    }
}

// By the error's condition alone: the texts that the I/O layer writes for people decide
// nothing, so a message that merely reads like a full disk is still an unclassified failure.
TEST_F(FileLoaderTest, HandleIOExceptionDecidesByTheConditionNotTheMessage) {
    using platform::storage::IOError;
    struct Row {
        const char* name;
        IOError error;
        LoadStatus expected;
        size_t entries;
    };
    const std::vector<Row> rows = {
        {"storage full", IOError("No space left on device", ENOSPC, "/c/x"), LoadStatus::DiskFull,
         0},
        {"quota exceeded", IOError("Disk quota exceeded", EDQUOT, "/c/x"), LoadStatus::DiskFull, 0},
        {"operation pending", IOError("Resource busy", EAGAIN, ""), LoadStatus::InternalError, 0},
        {"in progress", IOError("Operation now in progress", EINPROGRESS, ""),
         LoadStatus::InternalError, 0},
        {"a full-disk text without the condition", IOError("Disk full. Path /c/x", EIO, "/c/x"),
         LoadStatus::UnknownError, 1},
        {"a 997 text without the condition", IOError("Win32 IO returned 997", EIO, ""),
         LoadStatus::UnknownError, 1},
        {"the condition wins over a text", IOError("Win32 IO returned 997", ENOSPC, ""),
         LoadStatus::DiskFull, 0},
        {"anything else", IOError("Input/output error (error 5)", EIO, ""),
         LoadStatus::UnknownError, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        reports.Clear();
        EXPECT_EQ(FileLoader::HandleIOException(row.error), row.expected);
        EXPECT_EQ(log.Count(LogLevel::Exception), row.entries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.entries);
    }
}

// Keys come from the index: one that could name a path outside the cache folder is refused
// before any file call or request, with one exception entry naming it and one report.
TEST_F(FileLoaderTest, HostileKeysAreRefusedBeforeAnyRequestOrFileCall) {
    using namespace std::string_literals;
    const std::vector<std::string> keys = {"",
                                           "/tmp/escaped.bin",
                                           "../escaped.bin",
                                           "v12/../../escaped.bin",
                                           "v12/..",
                                           "v12\\..\\..\\escaped.bin",
                                           "v12/a\0b"s,
                                           "v12/a\nb",
                                           "v12/",
                                           "."};
    for (const auto& key : keys) {
        SCOPED_TRACE(KeyPath::Quote(key));
        log.Clear();
        reports.Clear();
        FileLoader loader(key, Location());
        test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(load.IsDone());
        EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
        EXPECT_EQ(events.Events(), (Events{"start", "end UnknownError"}));
        EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Exception, KeyPath::Quote(key)), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    }
    EXPECT_FALSE(fs::exists(Root() / "cache"));
    EXPECT_FALSE(fs::exists(Root() / "escaped.bin"));
    EXPECT_FALSE(fs::exists("/tmp/escaped.bin"));
    EXPECT_EQ(FilesUnder(Root()), Events{"assets/settings/content_kinds.json"});
}

// The body could not be written (200 with an error text): a failure, not a success with a
// missing file. A full disk says so, unreported; any other write failure is a reported
// ConnectionError.
TEST_F(FileLoaderTest, A200WhoseBodyCannotBeWrittenIsAFailureNamedByItsCause) {
    struct Row {
        const char* name;
        int errorNumber;
        LoadStatus expected;
        size_t reports;
    };
    const std::vector<Row> rows = {
        {"storage full", ENOSPC, LoadStatus::DiskFull, 0},
        {"another write error", EIO, LoadStatus::ConnectionError, 1},
    };
    server.AddGeneratedBody("/v12/body.bin", 64 << 10);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        reports.Clear();
        FileLoader loader("v12/body.bin", Location());
        test::EventRecorder events(loader);
        ScopedFileFault fault(FaultRule{FileOperation::Write, ".temp", row.errorNumber});
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.expected);
        EXPECT_EQ(events.Milestones(),
                  (Events{"start", "end " + std::string(ToString(row.expected))}));
        EXPECT_FALSE(loader.PathToLoadedFile().has_value());
        EXPECT_FALSE(loader.IsLoaded());
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "200 "), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    }
}

TEST_F(FileLoaderTest, AnUnreadableServerSettingIsAnUnknownErrorNotACrash) {
    catalogue::BucketData::SetBucketUrl("");
    Write(AssetsFolder() / "settings" / "bucket.json", "{\"BucketURL\": 5}");
    FileLoader loader("v12/x.json", Location());
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "bucket.json"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

TEST_F(FileLoaderTest, ALoaderDestroyedWhileLoadingEndsItsLoadWithCancel) {
    server.AddSlowBody("/v12/big.zip", 4 << 20, 16 << 10, 20ms);
    engine::core::Task<LoadStatus> load;
    {
        FileLoader loader("v12/big.zip", Location());
        load = loader.Load();
        ASSERT_TRUE(server.WaitForRequest("/v12/big.zip", 5s));
        harness.RunFrames(2);
    }
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    harness.RunUntil([&] { return FilesUnder(CacheFolder()).empty(); }, 200);
    EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
}

}  // namespace
}  // namespace loaders
