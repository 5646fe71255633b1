/*
 * Runs the index loaders from fetch to parsed list and checks the status, the events, the cached
 * file and the log that each outcome leaves. Load starts a task that RunUntilDone drives to its
 * end; the file is fetched or found in the cache, then parsed and shuffled, and BucketObjects
 * gives the entries. The local test server holds answers by path, and a held answer keeps a fetch
 * open until it is released. An EventRecorder hears just what is raised after it is attached, so
 * its place before or after a Load decides which events a test sees.
 */
#include "catalogue/bucket_objects_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "catalogue/bucket_data.h"
#include "catalogue/bucket_objects_loader_from_server.h"
#include "catalogue/bucket_objects_loader_from_streaming_assets.h"
#include "catalogue/index_parser.h"
#include "engine/core/random.h"
#include "loaders/file_loader.h"
#include "loaders/loader_test_fixture.h"
#include "loaders/loader_test_paths.h"
#include "loaders/scripted_file_loader.h"
#include "platform/storage/scoped_file_fault.h"
#include "platform/storage/text_decode_error.h"

namespace catalogue {
namespace {

using engine::core::LogLevel;
using loaders::LoadStatus;
using Events = std::vector<std::string>;
namespace fs = std::filesystem;

class BucketObjectsLoaderTest : public loaders::test::LoaderTest {
protected:
    static fs::path FixtureBucket() {
        return loaders::test::SourceDir() / "tests" / "catalogue" / "fixture_bucket";
    }
    static std::string FixtureIndex() { return Read(FixtureBucket() / "v12" / "objectsList.json"); }
    // Loaded lists are shuffled, so they are compared after sorting. The list is taken by value
    // and the caller's order stays as it was. std::sort is not stable, so the entries need
    // different AddonKeys for two sorted lists to compare equal reliably.
    static std::vector<AddonPageDataKeys> SortedByAddonKey(std::vector<AddonPageDataKeys> list) {
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.AddonKey < b.AddonKey; });
        return list;
    }
    // Every file of the fixture bucket, at its key.
    void ServeFixtureBucket() {
        // The path below the fixture folder becomes the request path: v12/objectsList.json is
        // served at /v12/objectsList.json, the same text as indexPath.
        for (const auto& entry : fs::recursive_directory_iterator(FixtureBucket())) {
            if (entry.is_regular_file()) {
                server.AddBody("/" + fs::relative(entry.path(), FixtureBucket()).string(),
                               Read(entry.path()));
            }
        }
    }
    fs::path CachedIndex() const { return CacheFolder() / "v12" / "objectsList.json"; }
    const std::string indexPath = "/v12/objectsList.json";
};

TEST_F(BucketObjectsLoaderTest, TheServerIndexLoadsAsAShuffledPermutationOfItsEntries) {
    ServeFixtureBucket();
    // A fixed seed makes the shuffle repeatable. Six entries have 720 orders and one of them is
    // the document's own, so an unseeded run could fail the check for a changed order by chance. A
    // change to the shuffle may need another seed.
    engine::core::Random::Instance().Seed(3);
    BucketObjectsLoaderFromServer loader;
    loaders::test::EventRecorder events(loader);
    EXPECT_FALSE(loader.IsLoaded());
    auto load = loader.Load();
    EXPECT_TRUE(loader.IsLoading());
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    // Milestones leaves the progress events out, since their number depends on how fast the fetch
    // runs.
    EXPECT_EQ(events.Milestones(), (Events{"start", "success", "end Success"}));
    // A small index may be done before the first poll, which then raises no progress.
    EXPECT_TRUE(events.Progress().empty() || events.Progress().front() == 0);
    EXPECT_TRUE(loader.IsLoaded());
    ASSERT_NE(loader.BucketObjects(), nullptr);
    const auto inDocumentOrder = IndexParser::Parse(FixtureIndex());
    ASSERT_EQ(inDocumentOrder.size(), 6u);
    EXPECT_EQ(SortedByAddonKey(*loader.BucketObjects()), SortedByAddonKey(inDocumentOrder));
    EXPECT_NE(*loader.BucketObjects(), inDocumentOrder) << "seed 3 moves at least one entry";
    EXPECT_TRUE(fs::exists(CachedIndex()));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(BucketObjectsLoaderTest, ALaterLoadReusesTheFileButParsesAndShufflesAgain) {
    ServeFixtureBucket();
    BucketObjectsLoaderFromServer loader;
    auto first = loader.Load();
    ASSERT_TRUE(RunUntilDone(first));
    // Attached after the first load, so the list below belongs to the second alone. It is checked
    // in full, with no progress event, because the cached file is used and the server sees no
    // second request.
    loaders::test::EventRecorder events(loader);
    auto second = loader.Load();
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Events(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(server.RequestCount(indexPath), 1u);
    EXPECT_EQ(loader.BucketObjects()->size(), 6u);
}

TEST_F(BucketObjectsLoaderTest, AnEmptyIndexLoadsAsAnEmptyList) {
    server.AddBody(indexPath, "[]");
    BucketObjectsLoaderFromServer loader;
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    // An empty catalogue is a loaded one: the pointer is set and the list behind it has no
    // entries. A null pointer is what a failed fetch leaves.
    ASSERT_NE(loader.BucketObjects(), nullptr);
    EXPECT_TRUE(loader.BucketObjects()->empty());
    EXPECT_TRUE(loader.IsLoaded());
}

TEST_F(BucketObjectsLoaderTest, AFailedFetchPassesItsStatusOnWithoutASuccessEvent) {
    const std::vector<std::pair<int, LoadStatus>> rows = {
        {404, LoadStatus::ConnectionError},
        {500, LoadStatus::InternalError},
    };
    for (const auto& [status, expected] : rows) {
        SCOPED_TRACE(status);
        server.AddStatus(indexPath, status);
        // A new loader for each row, so that a null list and IsLoaded being false speak for this
        // status and not for the row before.
        BucketObjectsLoaderFromServer loader;
        loaders::test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_EQ(load.Result(), expected);
        EXPECT_EQ(events.Milestones(), (Events{"start", "end " + std::string(ToString(expected))}));
        EXPECT_EQ(loader.BucketObjects(), nullptr);
        EXPECT_FALSE(loader.IsLoaded());
    }
}

TEST_F(BucketObjectsLoaderTest, ALoadWhileTheFetchRunsAnswersInProgressWithItsTwoEvents) {
    // The held answer keeps the first load running while the second one is made.
    server.AddHeldBody(indexPath, FixtureIndex());
    BucketObjectsLoaderFromServer loader;
    auto first = loader.Load();
    loaders::test::EventRecorder events(loader);
    auto second = loader.Load();
    // The second call is finished on return, without RunUntilDone, and does not wait for or
    // disturb the first. Its start event is the one recorded, as the recorder came after the first
    // Load.
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), LoadStatus::InProgress);
    EXPECT_EQ(events.Events(), (Events{"start", "end InProgress"}));
    // From here on the recorder shows the end of the first load, whose own start it never heard.
    events.Clear();
    ASSERT_TRUE(server.WaitForRequest(indexPath, std::chrono::seconds(5)));
    server.Release(indexPath);
    ASSERT_TRUE(RunUntilDone(first));
    EXPECT_EQ(first.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Milestones(), (Events{"success", "end Success"}));
}

// One entry with a member of the wrong type costs only that entry, not the catalogue.
TEST_F(BucketObjectsLoaderTest, AnIndexWithOneBrokenEntryLoadsTheOthers) {
    server.AddBody(indexPath,
                   R"([{"AddonKey":"a.pack","ImageKeys":[]},{"AddonKey":7,"ImageKeys":[]}])");
    BucketObjectsLoaderFromServer loader;
    loaders::test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    ASSERT_NE(loader.BucketObjects(), nullptr);
    ASSERT_EQ(loader.BucketObjects()->size(), 1u);
    EXPECT_EQ((*loader.BucketObjects())[0].AddonKey, "a.pack");
    // Entries count from zero, so [1] is the one whose AddonKey is the number 7. It is logged as
    // an error and not as an exception, and no report is sent.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "entry [1], member AddonKey"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_TRUE(fs::exists(CachedIndex())) << "the index is kept";
}

// An index that arrives but cannot be read must not trap the user: one exception entry and one
// report, the cached copy deleted, only OnLoadEnd(DamagedData), which the start page tells
// apart from a connection failure; a restart fetches afresh.
TEST_F(BucketObjectsLoaderTest, ABrokenIndexEndsWithDamagedDataAndIsFetchedAfreshNextTime) {
    struct Case {
        const char* name;
        std::string body;
        std::string logFragment;
    };
    // The first body is broken only inside Extra, a member the catalogue does not use, so skipped
    // members must be checked for syntax as well. The second is valid JSON of the wrong shape.
    const std::vector<Case> cases = {
        {"a syntax error inside a member we skip", R"([{"ImageKeys":[],"Extra":[1,,2]}])",
         "not valid JSON"},
        {"not an array", R"({"entries":[]})", "expected an array of entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the reports are shared by the rows, and the checks below expect exactly one
        // of each.
        log.Clear();
        reports.Clear();
        server.AddBody(indexPath, c.body);
        BucketObjectsLoaderFromServer loader;
        loaders::test::EventRecorder events(loader);
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        // The damage is told by the status, so a caller that awaits the task gets a result and no
        // exception.
        EXPECT_TRUE(load.IsCompletedSuccessfully()) << "the task does not fail";
        EXPECT_EQ(load.Result(), LoadStatus::DamagedData);
        EXPECT_EQ(events.Milestones(), (Events{"start", "end DamagedData"}));
        EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
        EXPECT_EQ(log.CountContaining(LogLevel::Exception, c.logFragment), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
        EXPECT_EQ(reports.Count(), 1u);
        EXPECT_FALSE(fs::exists(CachedIndex())) << "the broken copy is deleted";
        EXPECT_FALSE(loader.IsLoaded());

        // The server's count runs on over the rows, so the restart is measured against the count
        // just before it. One more request shows that the deleted copy was not used again.
        size_t requests = server.RequestCount(indexPath);
        server.AddBody(indexPath, FixtureIndex());
        auto restart = loader.Load();
        ASSERT_TRUE(RunUntilDone(restart));
        EXPECT_EQ(restart.Result(), LoadStatus::Success);
        EXPECT_EQ(server.RequestCount(indexPath), requests + 1);
        EXPECT_EQ(loader.BucketObjects()->size(), 6u);
        // The restart has cached a good index. Left in place, it would be reused by the next row's
        // Load, and the broken body would never be fetched.
        fs::remove_all(CacheFolder());
    }
}

TEST_F(BucketObjectsLoaderTest, AnUnreadableIndexFileTakesTheSameRoad) {
    using platform::storage::FaultRule;
    using platform::storage::FileOperation;
    server.AddBody(indexPath, FixtureIndex());
    BucketObjectsLoaderFromServer loader;
    loaders::test::EventRecorder events(loader);
    // The fetch itself succeeds and reading the stored file fails with EIO. That ends as
    // UnknownError and not DamagedData, since nothing is known about the content, yet the copy is
    // deleted all the same.
    platform::storage::ScopedFileFault fault(
        FaultRule{FileOperation::Read, "objectsList.json", EIO});
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
    EXPECT_EQ(events.Milestones(), (Events{"start", "end UnknownError"}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    EXPECT_FALSE(fs::exists(CachedIndex()));
    // Shows that the fault was met, so the failure above did not come from somewhere else.
    EXPECT_GT(fault.HitCount(), 0);
}

// The file is read in place where it can be: its entries are the same whatever its length
// against the system's pages (the parser reads a little past the end), its encoding or a
// byte-order mark, and text that is not UTF-8 is refused as before.
TEST_F(BucketObjectsLoaderTest, TheIndexFileReadsTheSameAtAnyLengthAndEncoding) {
    const std::string index = FixtureIndex();
    const auto expected = SortedByAddonKey(IndexParser::Parse(index));
    ASSERT_EQ(expected.size(), 6u);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // Pads with spaces, which JSON allows after the closing bracket, so the entries stay the same.
    // The length must not be below the size of the index: the subtraction is unsigned and would
    // wrap to a huge count. The fixture therefore has to fit in a page less 65 bytes, which is
    // 4031 with pages of 4096.
    auto spacedTo = [&](size_t length) { return index + std::string(length - index.size(), ' '); };
    // The byte-order mark of little-endian UTF-16. Each character then gets a zero byte after it,
    // so "[" becomes 5B 00, which is right only while the fixture index is plain ASCII.
    std::string utf16 = "\xFF\xFE";
    for (char c : index) {
        utf16 += c;
        utf16 += '\0';
    }
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"as it is", index},
        {"ending 65 bytes before a page's end", spacedTo(page - 65)},
        {"ending 64 bytes before a page's end", spacedTo(page - 64)},
        {"ending 63 bytes before a page's end", spacedTo(page - 63)},
        {"ending a byte before a page's end", spacedTo(page - 1)},
        {"ending at a page's end", spacedTo(page)},
        {"a byte into the next page", spacedTo(page + 1)},
        {"ending at the second page's end", spacedTo(2 * page)},
        {"with a UTF-8 byte-order mark", "\xEF\xBB\xBF" + index},
        {"in UTF-16 by its byte-order mark", utf16},
    };
    const fs::path file = Root() / "objectsList.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(file, c.bytes);
        // Makes sure the bytes reached the disk unchanged, as one byte more or less would test
        // another case.
        ASSERT_EQ(fs::file_size(file), c.bytes.size());
        EXPECT_EQ(SortedByAddonKey(BucketObjectsLoader::ReadIndex(file)), expected);
    }
    // C3 opens a two-byte UTF-8 sequence and 28 cannot continue it. The error must come from
    // decoding the text and not from the JSON parser.
    Write(file, index.substr(0, 40) + "\xC3\x28" + index.substr(40));
    EXPECT_THROW(BucketObjectsLoader::ReadIndex(file), platform::storage::TextDecodeError);
}

TEST_F(BucketObjectsLoaderTest, TheFileLoadersProgressIsForwardedUnchangedAndInOrder) {
    auto scripted = std::make_unique<loaders::test::ScriptedFileLoader>();
    // The loader owns the scripted one after the move, so the plain pointer is taken first and is
    // valid only as long as the loader lives.
    auto* inner = scripted.get();
    BucketObjectsLoader loader(std::move(scripted));
    loaders::test::EventRecorder events(loader);
    // Held leaves the load open until Finish, so the test alone decides when progress is raised.
    // Finish completes the task at once, without RunUntilDone, and its ConnectionError ends the
    // load with no index file to parse.
    inner->Script({loaders::test::ScriptedFileLoader::Held});
    auto load = loader.Load();
    for (int32_t percent : {0, 7, 30, 99, 100}) {
        inner->RaiseProgress(percent);
    }
    inner->Finish(LoadStatus::ConnectionError);
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(events.Events(), (Events{"start", "progress 0", "progress 7", "progress 30",
                                       "progress 99", "progress 100", "end ConnectionError"}));
}

TEST_F(BucketObjectsLoaderTest, CancelStopsTheFetch) {
    server.AddHeldBody(indexPath, FixtureIndex());
    BucketObjectsLoaderFromServer loader;
    loaders::test::EventRecorder events(loader);
    auto load = loader.Load();
    // Waiting for the request makes sure that Cancel meets a fetch under way and not one that has
    // yet to start.
    ASSERT_TRUE(server.WaitForRequest(indexPath, std::chrono::seconds(5)));
    loader.Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    EXPECT_EQ(events.Milestones(), (Events{"start", "end Cancel"}));
    server.Release(indexPath);
}

TEST_F(BucketObjectsLoaderTest, ThePackagedIndexLoadsFromTheAssetFolder) {
    // The packaged index lies directly in the asset folder, without the v12 of the server's key,
    // and its cached copy keeps that shorter path.
    Write(AssetsFolder() / "objectsList.json", FixtureIndex());
    BucketObjectsLoaderFromStreamingAssets loader;
    loaders::test::EventRecorder events(loader);
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Success);
    EXPECT_EQ(events.Milestones(), (Events{"start", "success", "end Success"}));
    EXPECT_EQ(SortedByAddonKey(*loader.BucketObjects()),
              SortedByAddonKey(IndexParser::Parse(FixtureIndex())));
    EXPECT_TRUE(fs::exists(CacheFolder() / "objectsList.json"));
}

// The index is outside input: its keys are kept as written, and every loader made from them
// refuses the ones that could reach outside the cache folder.
TEST_F(BucketObjectsLoaderTest, HostileKeysInTheIndexNeverBecomePathsOutsideTheCache) {
    // From cache/FillData, the first and third keys would lead to escape.txt in Root. The raw
    // literal leaves the doubled backslashes to JSON, which turns them into single ones; read as
    // separators, they would lead to cache/escape.png.
    server.AddBody(indexPath, R"([{"AddonNameFileKey":"../../escape.txt",
        "PreviewImageKey":"/tmp/escape.png","DescriptionKey":"v12/../../../escape.txt",
        "ImageKeys":["v12\\..\\..\\escape.png",""],"AddonKey":"v12/ok.addonpack"}])");
    server.AddBody("/v12/ok.addonpack", "addon");
    BucketObjectsLoaderFromServer loader;
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    ASSERT_EQ(load.Result(), LoadStatus::Success);
    const auto& entry = loader.BucketObjects()->at(0);
    EXPECT_EQ(entry.AddonNameFileKey, "../../escape.txt");
    std::vector<std::string> keys = {std::string(*entry.AddonNameFileKey),
                                     std::string(*entry.PreviewImageKey),
                                     std::string(*entry.DescriptionKey)};
    keys.insert(keys.end(), entry.ImageKeys.begin(), entry.ImageKeys.end());
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        loaders::FileLoader file(key, BucketData::Location());
        auto fetch = file.Load();
        // The refusal comes before any fetch: the task is done when Load returns.
        ASSERT_TRUE(fetch.IsDone());
        EXPECT_EQ(fetch.Result(), LoadStatus::UnknownError);
    }
    // A good key from the same entry still loads, so the refusal concerns single keys and not the
    // whole index.
    loaders::FileLoader addon(std::string(*entry.AddonKey), BucketData::Location());
    auto fetch = addon.Load();
    ASSERT_TRUE(RunUntilDone(fetch));
    EXPECT_EQ(fetch.Result(), LoadStatus::Success);
    // The cache database sits beside the content folder, where no key reaches.
    EXPECT_EQ(FilesUnder(Root()),
              (Events{"assets/settings/content_kinds.json", "cache/FillData/v12/objectsList.json",
                      "cache/FillData/v12/ok.addonpack", "cache/cache.sqlite3",
                      "cache/cache.sqlite3-shm", "cache/cache.sqlite3-wal"}));
    EXPECT_FALSE(fs::exists("/tmp/escape.png"));
    // Three single keys and two image keys make five, each with one log entry and one report.
    EXPECT_EQ(log.Count(LogLevel::Exception), keys.size());
    EXPECT_EQ(reports.Count("unhandled_exception"), keys.size());
}

}  // namespace
}  // namespace catalogue
