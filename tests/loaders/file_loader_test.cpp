/*
 * Runs FileLoader against a local HTTP server and a cache folder under the test's root, and checks
 * what a load returns, raises, logs, reports and leaves on disk. The usual path is to register an
 * answer on the server, build a loader from a key, attach an EventRecorder, call Load and run
 * frames until its task is done. The recorder has to be attached before Load, because the first
 * events are raised inside that call. The log and the reports add up over a test, so tables that
 * count them clear both at the top of each row. The cache database is shared by the loaders of one
 * folder, while mirror health and the web client's settings are reached through one instance and
 * outlive a loader.
 */
#include "loaders/file_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/synchronization_context.h"
#include "loaders/cache_database.h"
#include "loaders/key_path.h"
#include "loaders/loader_test_fixture.h"
#include "loaders/mirror_health.h"
#include "platform/storage/io_error.h"
#include "platform/storage/scoped_file_fault.h"
#include "platform/web/web_client.h"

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

// Adds nothing to the base fixture but a suite name of its own; server, harness, log, reports and
// the folder helpers are inherited.
class FileLoaderTest : public test::LoaderTest {};

// The key is appended unchanged to both roots, the server's address and the cache folder. No Load
// is called here, so the test also fixes the idle state: LocalPath is known from the start, while
// PathToLoadedFile stays empty until a load has succeeded.
TEST_F(FileLoaderTest, TheKeyGivesTheAddressAndTheCachePath) {
    FileLoader loader("v12/objectsList.json", Location());
    EXPECT_EQ(loader.DownloadUrl(), server.Url("/v12/objectsList.json"));
    EXPECT_EQ(loader.LocalPath(), Root() / "cache" / "FillData" / "v12" / "objectsList.json");
    EXPECT_FALSE(loader.PathToLoadedFile().has_value());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_FALSE(loader.IsLoading());
}

// Milestones leaves the progress entries out, since their number depends on timing. The test
// therefore compares the milestones exactly and checks of the progress just that it begins at 0.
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
    // The exact list shows two things: the temporary file is gone, and no hash record lies beside
    // the body, because this loader was given no expected hash.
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

    // Attached after the first load, so its list holds the second load alone. That list has no
    // progress entry, since nothing is transferred.
    test::EventRecorder events(loader);
    auto again = loader.Load();
    ASSERT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Events(), (Events{"start", "success", "end Success"}));

    // A second loader for the same key has no memory of the first load and must find the file on
    // disk. The request count at the end covers all three loads: one request, made by the first.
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
    // The body is slow so that the first load is still running when Load is called again.
    server.AddSlowBody("/v12/big.zip", 512 << 10, 32 << 10, 5ms);
    FileLoader loader("v12/big.zip", Location());
    test::EventRecorder first(loader);
    test::EventRecorder second(loader);
    auto load = loader.Load();
    // Drops the "start" of the running load. Whatever the recorders hold afterwards was raised
    // later, so a "start" from the refused call would show up in the comparisons below.
    first.Clear();
    second.Clear();
    auto busy = loader.Load();
    ASSERT_TRUE(busy.IsDone());
    EXPECT_EQ(busy.Result(), LoadStatus::InProgress);
    EXPECT_TRUE(first.Events().empty());
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    // Both recorders listen to the same loader, and each must hear the end of the one real load
    // exactly once.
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
    // Removes the file behind the loader's back. IsLoaded then turns false because it depends on
    // the file being there, while PathToLoadedFile goes on naming the place, which is what lets
    // the last line of the test dereference it.
    fs::remove(*loader.PathToLoadedFile());
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_TRUE(loader.PathToLoadedFile().has_value()) << "the path is never cleared";
    auto second = loader.Load();
    // A file in place would have been answered inside the call; a task still open here shows that
    // a new transfer has begun.
    EXPECT_FALSE(second.IsDone());
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second.Result(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount("/v12/icon.png"), 2u);
    EXPECT_EQ(Read(*loader.PathToLoadedFile()), "png");
}

// The body is synced, moved and recorded off the frame thread as soon as its answer is whole,
// without waiting for a frame, and the load ends in the very next frame with the file and its
// bookkeeping in place.
TEST_F(FileLoaderTest, AFetchedFileIsPlacedWithoutAFrameAndInUseInTheNextOne) {
    const std::string key = "v12/addons/a/name.txt";
    server.AddValidatedBody("/" + key, R"({"Name":[]})", "\"1\"");
    // The hash of the eleven bytes served above; change one and the other must follow, or the load
    // ends as damaged. Giving a hash is also what makes the loader write a record file, which the
    // wait below looks for. The size is left open.
    const std::string sha256 = "cff0653510575512fa04dc896d969dcd09c9185ccc4898bd054129bd2c4fbc87";
    FileLoader loader(key, Location(), {std::nullopt, sha256});
    test::EventRecorder events(loader);
    // Its end is posted to the frame queue once the body is placed: nothing else runs here.
    auto& frameQueue = engine::core::SynchronizationContext::FrameThread();
    // Taken before Load, so that a higher count later can be put down to the end this load posts.
    const size_t pending = frameQueue.PendingCount();
    auto load = loader.Load();
    const fs::path record = FileLoader::RecordPath(loader.LocalPath());
    // Both conditions are needed: the record shows that the file work is finished, and the longer
    // queue shows that the end has been posted. Looking at the record alone could stop the wait
    // between the two, and the single frame below might then find nothing to run.
    auto isPlaced = [&] { return fs::exists(record) && frameQueue.PendingCount() > pending; };
    // Sleeps instead of running frames, because a frame would take the posted end off the queue
    // and hide what is being tested. The limit is 5000 waits of at least 1 ms, about five seconds.
    for (int i = 0; i < 5000 && !isPlaced(); ++i) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(isPlaced()) << "placed and recorded while no frame ran";
    EXPECT_EQ(Read(loader.LocalPath()), R"({"Name":[]})");
    EXPECT_EQ(Read(record), sha256);
    // The file is already on disk, yet the task is open: the load's result and its final events
    // wait for the frame thread.
    EXPECT_FALSE(load.IsDone());
    harness.RunFrames(1);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Milestones(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(FilesUnder(loader.LocalPath().parent_path()),
              (Events{".name.txt.sha256", "name.txt"}))
        << "no temporary file left";
    ASSERT_NE(loader.LoadedBody(), nullptr);
    EXPECT_EQ(*loader.LoadedBody(), R"({"Name":[]})");
    // The ETag is stored with its quotes, exactly as the server sent it. A later conditional
    // request sends this text back, so it must not be trimmed.
    const auto stored = CacheDatabase::For(CacheFolder()).Find(key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->validators.etag, "\"1\"");
}

// The reader of a small file just put in place takes its bytes from the loader instead of
// reading it again: they are the bytes the file holds, and there are none when the loader did
// not write the file itself or could not read it back (the reader then meets the fault).
TEST_F(FileLoaderTest, ASmallBodyPutInPlaceIsKeptAsTheFileHoldsIt) {
    // The limit is inclusive: a body of exactly SmallBodyBytes is kept in memory and one byte more
    // is not. The fault row makes reading the placed file fail, which costs the kept copy but not
    // the load.
    struct Row {
        const char* name;
        std::string body;
        bool isKept;
        std::optional<FaultRule> fault;
    };
    const std::vector<Row> rows = {
        {"small", R"({"Name":[]})", true, std::nullopt},
        {"at the limit", std::string(FileLoader::SmallBodyBytes, 'a'), true, std::nullopt},
        {"one byte over", std::string(FileLoader::SmallBodyBytes + 1, 'b'), false, std::nullopt},
        {"unreadable in place", "name", false, FaultRule{FileOperation::Read, "name.txt", EIO}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The index gives each row a path of its own. With a shared key, the second row would be
        // answered from the first row's cached file and would write nothing.
        const std::string key = "v12/kept/" + std::to_string(index++) + "/name.txt";
        server.AddBody("/" + key, row.body);
        // Held in an optional so that it can be lifted in the middle of the row: it must be in
        // force during the load, and gone before the test reads the file and the second loader
        // adopts it.
        std::optional<ScopedFileFault> fault;
        if (row.fault) {
            fault.emplace(*row.fault);
        }
        FileLoader loader(key, Location());
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), LoadStatus::Success);
        fault.reset();
        EXPECT_EQ(Read(loader.LocalPath()), row.body);
        ASSERT_EQ(loader.LoadedBody() != nullptr, row.isKept);
        if (row.isKept) {
            EXPECT_EQ(*loader.LoadedBody(), row.body);
        }

        // A second loader for the same key takes the file over without writing it, so it counts as
        // loaded and still has no body to hand out.
        FileLoader adopted(key, Location());
        adopted.AdoptCachedFile();
        EXPECT_TRUE(adopted.IsLoaded());
        EXPECT_EQ(adopted.LoadedBody(), nullptr) << "taken from the cache: nothing was written";
    }
    // The log is not cleared between rows, so this covers the whole table: even the row whose file
    // cannot be read back leaves no Error entry.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// An error status ends the load without a "success" event. 403, 500 and 502 become InternalError
// with no report, while 404, 410 and 503 become ConnectionError with one. Note that 503 falls in
// the second group although it is a server status like 500 and 502.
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
        // The count at Error level and the count over all levels must be equal, so an extra entry
        // at another level fails the row too.
        EXPECT_EQ(log.Count(LogLevel::Error), row.errorEntries);
        EXPECT_EQ(log.Count(), row.errorEntries);
        // The entry has to name the status and the full address; the space after the number keeps
        // the match from being a part of a longer number.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, std::to_string(row.status) + " "),
                  row.errorEntries);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, server.Url("/" + key)), row.errorEntries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_FALSE(loader.PathToLoadedFile().has_value());
        // The text "error page" arrived as a body, but a body that came with an error status must
        // not end up in the cache.
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    }
}

TEST_F(FileLoaderTest, CancelDuringTheTransferEndsWithCancelSilently) {
    server.AddSlowBody("/v12/big.zip", 4 << 20, 16 << 10, 20ms);
    FileLoader loader("v12/big.zip", Location());
    loader.Cancel();  // idle: nothing happens
    test::EventRecorder events(loader);
    auto load = loader.Load();
    // Waits until the server has the request, so that the cancel below meets a running transfer
    // rather than one that has not begun.
    ASSERT_TRUE(server.WaitForRequest("/v12/big.zip", 5s));
    harness.RunFrames(3);
    loader.Cancel();
    // Cancel ends nothing by itself here: frames have to run until the task is done, and its
    // result is then Cancel, with no log entry and no report.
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
    // The last two columns tell a recognised condition from an unknown one. A full disk, a pending
    // operation or a refused access leaves one Exception entry and no report. EIO leaves two
    // entries and one report; one of those entries is written by HandleIOException itself, as the
    // next test shows.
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
    // One key serves every row because every row fails and leaves no file. A row that succeeded
    // would leave a cached copy, and the rows after it would be answered without a transfer.
    server.AddBody("/v12/file.bin", "body");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        reports.Clear();
        // Declared before the loader and so destroyed after it: the fault is in force for the
        // loader's whole life and is lifted before the next row sets its own.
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
    // One number stands for two counts: an unclassified error writes one Exception entry and one
    // report, a recognised one writes neither.
    struct Row {
        const char* name;
        IOError error;
        LoadStatus expected;
        size_t entries;
    };
    // ENOSPC and EDQUOT give DiskFull, EAGAIN and EINPROGRESS give InternalError, and EIO gives
    // UnknownError. Three rows pair a text with a condition that contradicts it, such as a "997"
    // text with ENOSPC, which must still come out as DiskFull.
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
        // Called without a loader, so no event or request is involved and the counts below belong
        // to this function alone.
        EXPECT_EQ(FileLoader::HandleIOException(row.error), row.expected);
        EXPECT_EQ(log.Count(LogLevel::Exception), row.entries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.entries);
    }
}

// Keys come from the index: one that could name a path outside the cache folder is refused
// before any file call or request, with one exception entry naming it and one report.
TEST_F(FileLoaderTest, HostileKeysAreRefusedBeforeAnyRequestOrFileCall) {
    using namespace std::string_literals;
    // Covers the empty key, absolute paths, parent steps with either kind of slash, control
    // characters, a trailing slash and a lone dot. The suffix on the key with the NUL matters:
    // without it the string would end at the NUL and become "v12/a", an ordinary key.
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
        // Done without a single frame: the refusal happens inside Load. The events still come as a
        // pair, "start" and then "end", so a listener that shows a running state on the first is
        // told to drop it by the second.
        ASSERT_TRUE(load.IsDone());
        EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
        EXPECT_EQ(events.Events(), (Events{"start", "end UnknownError"}));
        EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Exception, KeyPath::Quote(key)), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    }
    // Checked after the whole list: not even the cache root was created. The listing of Root below
    // catches a file written anywhere else under it, and the check on /tmp covers the absolute
    // key, which points outside Root.
    EXPECT_FALSE(fs::exists(Root() / "cache"));
    EXPECT_FALSE(fs::exists(Root() / "escaped.bin"));
    EXPECT_FALSE(fs::exists("/tmp/escaped.bin"));
    EXPECT_EQ(FilesUnder(Root()), Events{"assets/settings/content_kinds.json"});
}

// The body could not be written (200 with an error text): a failure, not a success with a
// missing file. A full disk says so, unreported; any other write failure is a reported
// ConnectionError.
TEST_F(FileLoaderTest, A200WhoseBodyCannotBeWrittenIsAFailureNamedByItsCause) {
    // The server answers the same 200 in both rows; the error number of the failing write alone
    // decides between DiskFull and ConnectionError.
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
        // Aimed at writes to the temporary file, so making that file succeeds and the failure
        // comes while the body is being stored.
        ScopedFileFault fault(FaultRule{FileOperation::Write, ".temp", row.errorNumber});
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.expected);
        EXPECT_EQ(events.Milestones(),
                  (Events{"start", "end " + std::string(ToString(row.expected))}));
        EXPECT_FALSE(loader.PathToLoadedFile().has_value());
        EXPECT_FALSE(loader.IsLoaded());
        // The Error entry carries the status 200, which shows that the request itself was answered
        // and the failure lay on this side.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "200 "), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
    }
}

TEST_F(FileLoaderTest, AnUnreadableServerSettingIsAnUnknownErrorNotACrash) {
    // The settings file holds a number under BucketURL. Building the loader does not fail on it;
    // the load meets the fault and turns it into its result, with an Exception entry that names
    // the file.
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
    // Declared outside the block so that the task outlives the loader it came from; the load must
    // still reach an end that a waiting caller can see.
    engine::core::Task<LoadStatus> load;
    {
        FileLoader loader("v12/big.zip", Location());
        load = loader.Load();
        ASSERT_TRUE(server.WaitForRequest("/v12/big.zip", 5s));
        harness.RunFrames(2);
    }
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    // The temporary file may go a little after the load has ended, so frames run until the folder
    // is empty or the limit is reached. The result is ignored here because the next line makes the
    // same check.
    harness.RunUntil([&] { return FilesUnder(CacheFolder()).empty(); }, 200);
    EXPECT_TRUE(FilesUnder(CacheFolder()).empty());
}

// 14 bytes long, a number that the size messages in the table below spell out. Changing the text
// means changing its hash and those messages as well.
constexpr std::string_view WholeItem = "the whole item";
constexpr std::string_view WholeItemSha256 =
    "e3ec85290f3615b5f3dea7def7f3a99fd955ad919bf500d4b07a30834bdf0bd7";
// The hash of "a mangled item", which is also 14 bytes long. It therefore passes the size check
// and can be told from the right body by its hash alone.
constexpr std::string_view MangledItemSha256 =
    "d7890dc7dfa2bc56e8708bbea5e9c4f813e053a0944e6875c3f42b1dea151f12";

// Gives both size and hash; tests that need one of the two build their own ExpectedBody.
platform::web::ExpectedBody ExpectWholeItem() {
    return {WholeItem.size(), std::string(WholeItemSha256)};
}

// The server's answers in turn against the index's size and hash: a damaged body is asked for
// once more, and only a body that matches is ever put in place.
TEST_F(FileLoaderTest, ADownloadIsCheckedAgainstTheIndexSizeAndHash) {
    struct Row {
        const char* name;
        std::vector<std::string> answers;
        platform::web::ExpectedBody expected;
        LoadStatus status;
        // Two is the ceiling: after a second damaged answer the load gives up with DamagedDownload
        // instead of asking a third time.
        size_t requests;
        // A fragment of the error entry and of the report, per damaged answer.
        std::string damage;
    };
    const std::string whole(WholeItem);
    // A row may list fewer answers than it has requests: "mismatch twice" gives one, and both
    // requests receive it. When the size is wrong, the message speaks of bytes and not of hashes,
    // as with 15 received for 14 expected.
    const std::vector<Row> rows = {
        {"match", {whole}, ExpectWholeItem(), LoadStatus::Success, 1, ""},
        {"mismatch then match",
         {"a mangled item", whole},
         ExpectWholeItem(),
         LoadStatus::Success,
         2,
         "expected sha256 " + std::string(WholeItemSha256) + ", received " +
             std::string(MangledItemSha256)},
        {"mismatch twice",
         {"a mangled item"},
         ExpectWholeItem(),
         LoadStatus::DamagedDownload,
         2,
         "expected sha256 " + std::string(WholeItemSha256) + ", received " +
             std::string(MangledItemSha256)},
        {"wrong size",
         {whole + "!"},
         ExpectWholeItem(),
         LoadStatus::DamagedDownload,
         2,
         "expected 14 bytes, received 15"},
        {"size only, wrong",
         {"short"},
         {WholeItem.size(), ""},
         LoadStatus::DamagedDownload,
         2,
         "expected 14 bytes, received 5"},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.Clear();
        reports.Clear();
        const std::string key = "items/" + std::to_string(index++) + "/item.mcaddon";
        server.AddBodies("/" + key, row.answers);
        FileLoader loader(key, Location(), row.expected);
        test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.status);
        EXPECT_EQ(server.RequestCount("/" + key), row.requests);
        EXPECT_EQ(events.Milestones().back(), "end " + std::string(ToString(row.status)));
        // One entry and one report per damaged answer: none for a match, one when the second
        // answer was right, two when both were wrong. The row without damage searches for the word
        // "Damaged" instead, which must not occur.
        const size_t damaged = row.damage.empty() ? 0 : (row.status == LoadStatus::Success ? 1 : 2);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, row.damage.empty() ? "Damaged" : row.damage),
                  damaged);
        EXPECT_EQ(reports.Count(), damaged);
        for (const auto& report : reports.Reports()) {
            EXPECT_NE(report.message.find(row.damage), std::string::npos) << report.message;
            EXPECT_NE(report.message.find(key), std::string::npos) << report.message;
        }
        if (row.status == LoadStatus::Success) {
            EXPECT_EQ(Read(loader.LocalPath()), whole);
            if (!row.expected.sha256.empty()) {
                EXPECT_EQ(Read(FileLoader::RecordPath(loader.LocalPath())), WholeItemSha256);
            }
        } else {
            // Nothing in place, no temporary file left.
            EXPECT_EQ(FilesUnder(loader.LocalPath().parent_path()), std::vector<std::string>{});
            EXPECT_FALSE(loader.IsLoaded());
        }
    }
}

// A cached copy is the item only while its recorded hash is the index's: a changed item is
// fetched again, and a file an older app left without a record is hashed once and adopted.
TEST_F(FileLoaderTest, ACachedFileIsTakenOnlyWhenItsHashIsTheIndexOne) {
    const std::string key = "items/changed.mcaddon";
    server.AddBody("/" + key, std::string(WholeItem));
    // Expects the hash of the mangled text, so for this loader the file written on the next line
    // is the right version. That file is written directly, not loaded, and so has no record beside
    // it.
    FileLoader older(key, Location(), {std::nullopt, std::string(MangledItemSha256)});
    Write(older.LocalPath(), "a mangled item");

    older.AdoptCachedFile();
    EXPECT_TRUE(older.IsLoaded()) << "no record yet: hashed, and it is the version asked for";
    EXPECT_EQ(Read(FileLoader::RecordPath(older.LocalPath())), MangledItemSha256);

    // Same key, so the same file and the same record as the loader before, but another expected
    // hash. The record written a moment ago now speaks against the file, and adoption is refused.
    FileLoader current(key, Location(), ExpectWholeItem());
    current.AdoptCachedFile();
    EXPECT_FALSE(current.IsLoaded()) << "the item changed since it was fetched";
    auto load = current.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount("/" + key), 1u);
    EXPECT_EQ(Read(current.LocalPath()), WholeItem);
    EXPECT_EQ(Read(FileLoader::RecordPath(current.LocalPath())), WholeItemSha256);

    // The file and its record were replaced together by the load above, so a further loader adopts
    // the file without a request and the count stays at 1.
    FileLoader again(key, Location(), ExpectWholeItem());
    again.AdoptCachedFile();
    EXPECT_TRUE(again.IsLoaded());
    EXPECT_EQ(server.RequestCount("/" + key), 1u);
}

// The room is asked for before any file is made: a download that cannot fit ends at once.
TEST_F(FileLoaderTest, ADownloadThatCannotFitEndsWithDiskFullBeforeAnyByteIsWritten) {
    const std::string key = "items/big.mcaddon";
    server.AddGeneratedBody("/" + key, 1 << 20);
    const uint64_t size = 1 << 20;
    struct Row {
        uint64_t free;
        LoadStatus status;
    };
    // The item needs its own size plus FreeSpaceMargin: one byte less is refused, exactly that
    // much is enough. The successful row has to come last, because it leaves the file in the cache
    // and a later row would be answered from there.
    const std::vector<Row> rows = {
        {size / 2, LoadStatus::DiskFull},
        {size + TesselWebRequestRawLoader::FreeSpaceMargin - 1, LoadStatus::DiskFull},
        {size + TesselWebRequestRawLoader::FreeSpaceMargin, LoadStatus::Success},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.free);
        // Sets the free space that the loader is told about for this row, so the result does not
        // depend on the machine's disk.
        platform::storage::ScopedFreeSpace free(row.free);
        // The size comes from the expectation, not from the server. That is why a download that
        // cannot fit can be refused with no request sent.
        FileLoader loader(key, Location(), {size, ""});
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), row.status);
        if (row.status == LoadStatus::DiskFull) {
            EXPECT_EQ(server.RequestCount("/" + key), 0u);
            EXPECT_EQ(FilesUnder(CacheFolder() / "items"), std::vector<std::string>{});
        } else {
            EXPECT_EQ(server.RequestCount("/" + key), 1u);
            EXPECT_TRUE(TestHttpServer::FileHoldsPattern(loader.LocalPath().string(), size));
        }
    }
}

// Two mirrors of the same keys: a server that does not answer or answers with its own fault
// sends the loader to the next one, and later loads ask the healthy one first; a 404 is final.
TEST_F(FileLoaderTest, AMirrorThatFailsSendsTheLoadToTheNextOneButA404DoesNot) {
    // A stalled transfer gives up after a second instead of curl's default.
    platform::web::WebClientSettings settings = platform::web::WebClient::Instance().Settings();
    // The web client is shared by the whole process, so its settings are kept here and put back at
    // the end. The changed copy starts from the current settings because Configure takes the full
    // set.
    const platform::web::WebClientSettings saved = settings;
    settings.lowSpeedLimitBytes = 1024;
    settings.lowSpeedTimeSeconds = 1;
    platform::web::WebClient::Instance().Configure(settings);

    enum class Fault { Refused, Unavailable, Stalled, NotFound };
    struct Row {
        const char* name;
        Fault fault;
        LoadStatus status;
        // For the 404 row this is false although the second mirror does hold the item: the load
        // must end with ConnectionError and leave that mirror alone.
        bool isNextAsked;
    };
    const std::vector<Row> rows = {
        {"refused", Fault::Refused, LoadStatus::Success, true},
        {"503", Fault::Unavailable, LoadStatus::Success, true},
        {"timeout", Fault::Stalled, LoadStatus::Success, true},
        {"404", Fault::NotFound, LoadStatus::ConnectionError, false},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Failures counted in one row would otherwise carry over and could change which mirror the
        // next row asks first.
        MirrorHealth::Instance().Clear();
        // Goes into both mirror addresses and into the cache folder's name. Each row so starts
        // with request counts of zero and an empty cache, though all of them use the same key.
        const std::string round = std::to_string(index++);
        // Nothing listens on port 1 of this machine.
        const std::string first =
            row.fault == Fault::Refused ? "http://127.0.0.1:1" : server.Url("/first" + round);
        const std::string second = server.Url("/second" + round);
        const std::string key = "v12/item.mcaddon";
        const std::string onFirst = "/first" + round + "/" + key;
        const std::string onSecond = "/second" + round + "/" + key;
        if (row.fault == Fault::Unavailable) {
            server.AddStatus(onFirst, 503);
        } else if (row.fault == Fault::Stalled) {
            server.AddStall(onFirst, 1 << 20, 1024);
        } else if (row.fault == Fault::NotFound) {
            server.AddStatus(onFirst, 404);
        }
        server.AddBody(onSecond, "item");
        // The mirrors are listed in their configured order, with the faulty one in front, so the
        // first load is bound to meet the fault before it can reach the second.
        ContentLocation location{[first] { return first; }, Root() / ("cache" + round),
                                 [first, second] {
                                     return std::vector<std::string>{first, second};
                                 }};
        FileLoader loader(key, location);
        auto load = loader.Load();
        // A longer limit than elsewhere, since the stalled row has to sit out the low-speed time
        // before the loader moves on.
        ASSERT_TRUE(RunUntilDone(load, 30000));
        EXPECT_EQ(load.Result(), row.status);
        EXPECT_EQ(server.RequestCount(onSecond), row.isNextAsked ? 1u : 0u);
        if (!row.isNextAsked) {
            continue;
        }
        EXPECT_EQ(Read(loader.LocalPath()), "item");
        // The failure is held against the mirror's base address, not against the item, which is
        // why it can steer the load of a different key below.
        EXPECT_EQ(MirrorHealth::Instance().RecentFailures(first), 1);

        // The next object goes to the mirror that answered first.
        const std::string other = "v12/other.mcaddon";
        server.AddBody("/second" + round + "/" + other, "other");
        FileLoader next(other, location);
        auto nextLoad = next.Load();
        ASSERT_TRUE(RunUntilDone(nextLoad, 30000));
        EXPECT_EQ(nextLoad.Result(), LoadStatus::Success);
        EXPECT_EQ(server.RequestCount("/first" + round + "/" + other), 0u);
        EXPECT_EQ(server.RequestCount("/second" + round + "/" + other), 1u);
    }
    platform::web::WebClient::Instance().Configure(saved);
}

// A file fetched under one index is asked for once more, conditionally, the first time a loader
// is made for it after a new index; under the same index it is taken as it is.
TEST_F(FileLoaderTest, ANewIndexMakesACachedFileAskedForOnceConditionally) {
    struct Case {
        const char* name;
        bool isChanged;
    };
    // The two cases differ in whether the server's body and ETag change after the new index. Each
    // has its own key, so the second starts with no cached file and a request count of zero.
    for (const Case& c : {Case{"unchanged: 304", false}, Case{"changed: 200", true}}) {
        SCOPED_TRACE(c.name);
        const std::string key =
            std::string("v12/addons/") + (c.isChanged ? "b" : "a") + "/name.txt";
        const std::string path = "/" + key;
        server.AddValidatedBody(path, "first", "\"1\"");
        FileLoader first(key, Location());
        auto fetch = first.Load();
        ASSERT_TRUE(RunUntilDone(fetch));
        ASSERT_EQ(fetch.Result(), LoadStatus::Success);

        // Before the generation advances, a new loader simply adopts the file. This is the
        // baseline that the same call further down is measured against.
        FileLoader sameIndex(key, Location());
        sameIndex.AdoptCachedFile();
        EXPECT_TRUE(sameIndex.IsLoaded()) << "no new index: the cached file, no request";
        EXPECT_EQ(server.RequestCount(path), 1u);

        if (c.isChanged) {
            server.AddValidatedBody(path, "second", "\"2\"");
        }
        const size_t bodyBytes = server.BodyBytesSent(path);
        // Plays the arrival of a new index. The generation lives in the folder's database, so
        // loaders made afterwards find the cached file due for a check without being told.
        CacheDatabase::For(CacheFolder()).AdvanceIndexGeneration();
        FileLoader afterNewIndex(key, Location());
        afterNewIndex.AdoptCachedFile();
        EXPECT_FALSE(afterNewIndex.IsLoaded()) << "due its check: the first use asks";
        EXPECT_TRUE(afterNewIndex.IsDueRevalidation());
        auto check = afterNewIndex.Load();
        ASSERT_TRUE(RunUntilDone(check));
        EXPECT_EQ(check.Result(), LoadStatus::Success);
        EXPECT_EQ(server.RequestCount(path), 2u);
        // The ETag from the first download is sent back, so the server can answer 304 when nothing
        // changed. In the changed case it no longer matches, and the full body follows.
        EXPECT_EQ(server.LastRequestHeader(path, "If-None-Match"), "\"1\"");
        EXPECT_EQ(server.NotModifiedCount(path), c.isChanged ? 0u : 1u);
        // "second" is 6 bytes long, and a 304 carries no body. The difference is taken because the
        // first download is already in the server's total.
        EXPECT_EQ(server.BodyBytesSent(path) - bodyBytes, c.isChanged ? 6u : 0u);
        EXPECT_EQ(Read(afterNewIndex.LocalPath()), c.isChanged ? "second" : "first");
        // A 304 wrote nothing: its reader reads the file where it lies.
        const auto kept = afterNewIndex.LoadedBody();
        EXPECT_EQ(kept ? *kept : "none", c.isChanged ? "second" : "none");
        EXPECT_EQ(FilesUnder(afterNewIndex.LocalPath().parent_path()), Events{"name.txt"})
            << "no temporary file left";

        // Both answers settle the check for this index, the 304 as well as the new body, so the
        // next loader adopts the file again.
        FileLoader secondUse(key, Location());
        secondUse.AdoptCachedFile();
        EXPECT_TRUE(secondUse.IsLoaded()) << "checked under this index: no second request";
        EXPECT_EQ(server.RequestCount(path), 2u);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Offline, or with the server at fault, the check cannot be made: the cached file is shown as
// it is and stays due, so the next use asks again.
TEST_F(FileLoaderTest, ARevalidationWithoutAnAnswerKeepsTheCachedFileAndStaysDue) {
    const std::string key = "v12/addons/a/icon.png";
    const std::string path = "/" + key;
    server.AddValidatedBody(path, "picture", "\"1\"");
    FileLoader first(key, Location());
    auto fetch = first.Load();
    ASSERT_TRUE(RunUntilDone(fetch));
    CacheDatabase::For(CacheFolder()).AdvanceIndexGeneration();

    // Two ways to get no usable answer: an error status, and a body that breaks off. Neither may
    // touch the cached file or count as a completed check, so the second pass finds the file due
    // again.
    for (const char* answer : {"503", "cut"}) {
        SCOPED_TRACE(answer);
        if (std::string(answer) == "503") {
            server.AddStatus(path, 503);
        } else {
            server.AddCutBody(path, 1000, 10);
        }
        FileLoader due(key, Location());
        due.AdoptCachedFile();
        ASSERT_TRUE(due.IsDueRevalidation());
        auto check = due.Load();
        ASSERT_TRUE(RunUntilDone(check));
        // Success, though the same 503 gives ConnectionError when no file is cached: here the copy
        // on disk is good enough to show.
        EXPECT_EQ(check.Result(), LoadStatus::Success);
        EXPECT_TRUE(due.IsLoaded());
        EXPECT_EQ(Read(due.LocalPath()), "picture");
    }
    // The part that arrived of the broken body has left no file beside the picture.
    EXPECT_EQ(FilesUnder(CacheFolder() / "v12" / "addons" / "a"), Events{"icon.png"});

    server.AddValidatedBody(path, "picture", "\"1\"");
    FileLoader online(key, Location());
    online.AdoptCachedFile();
    EXPECT_TRUE(online.IsDueRevalidation()) << "still due once the server answers again";
    auto check = online.Load();
    ASSERT_TRUE(RunUntilDone(check));
    // A 304 can come back only if the original ETag was still stored, so the failed checks kept it
    // along with the file.
    EXPECT_EQ(server.NotModifiedCount(path), 1u);
}

// The item's file with a hash in the index is current by its hash: nothing to ask.
TEST_F(FileLoaderTest, AFileWithTheIndexHashIsNotAskedForAfterANewIndex) {
    const std::string key = "items/pinned.mcaddon";
    // The answer carries an ETag, so a conditional request would be possible here; the test shows
    // that none is made.
    server.AddValidatedBody("/" + key, std::string(WholeItem), "\"1\"");
    FileLoader first(key, Location(), ExpectWholeItem());
    auto fetch = first.Load();
    ASSERT_TRUE(RunUntilDone(fetch));
    ASSERT_EQ(fetch.Result(), LoadStatus::Success);
    CacheDatabase::For(CacheFolder()).AdvanceIndexGeneration();

    // Built with the same expected hash as the first loader. The generation has moved on, yet the
    // file is adopted at once and the count stays at the one request of the first download.
    FileLoader later(key, Location(), ExpectWholeItem());
    later.AdoptCachedFile();
    EXPECT_TRUE(later.IsLoaded());
    EXPECT_EQ(server.RequestCount("/" + key), 1u);
}

}  // namespace
}  // namespace loaders
