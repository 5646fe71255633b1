#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loaders/cache_database.h"
#include "loaders/file_loader.h"
#include "loaders/file_sha256.h"
#include "loaders/loader_test_fixture.h"

namespace loaders {
namespace {

using namespace std::chrono_literals;
using engine::core::LogLevel;
using testing_support::TestHttpServer;
namespace fs = std::filesystem;

constexpr size_t ItemSize = 1 << 20;
constexpr const char* ItemKey = "v12/items/sword/sword.addonpack";
constexpr const char* ItemRoute = "/v12/items/sword/sword.addonpack";

class FileLoaderResumeTest : public test::LoaderTest {
protected:
    std::string Sha256Of(const std::string& bytes) {
        const fs::path source = Root() / "hashed.bin";
        Write(source, bytes);
        return FileSha256(source);
    }

    // The item's resumable loader, as the catalogue makes it.
    std::unique_ptr<FileLoader> ItemLoader(const std::string& body) {
        auto loader = std::make_unique<FileLoader>(
            ItemKey, Location(), platform::web::ExpectedBody{body.size(), Sha256Of(body)});
        loader->SetResumable(true);
        return loader;
    }

    fs::path Part(const FileLoader& loader) const {
        return FileLoader::PartPath(loader.LocalPath());
    }

    // A first load that the server cuts after `bytes`: it fails, and leaves the part only.
    void CutFirstLoad(const std::string& body, size_t bytes) {
        server.StopNextAnswerAfter(ItemRoute, bytes);
        auto loader = ItemLoader(body);
        auto load = loader->Load();
        ASSERT_TRUE(RunUntilDone(load));
        ASSERT_EQ(load.Result(), LoadStatus::ConnectionError);
        EXPECT_FALSE(fs::exists(loader->LocalPath())) << "no partial file at the target";
        ASSERT_EQ(fs::file_size(Part(*loader)), bytes);
        const auto record = CacheDatabase::For(CacheFolder()).FindPart(ItemKey);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->etag, "\"v1\"");
        log.Clear();
        reports.Clear();
    }
};

// A cut item download is continued from where it stopped when the server can, and started over
// when it cannot or the item changed; the result is always the whole file with the index's hash,
// and only ever put in place whole.
TEST_F(FileLoaderResumeTest, ACutDownloadResumesWhereTheServerAllowsAndStartsOverWhereNot) {
    enum class Server { Ranges, IgnoresRanges, ItemChanged, RecordLost, PartDamaged };
    struct Row {
        const char* name;
        double cutAt;
        Server server;
        bool isResumed;
        size_t requests;  // on the second load
    };
    const std::vector<Row> rows = {
        {"cut at 30 %", 0.3, Server::Ranges, true, 1},
        {"cut at 70 %", 0.7, Server::Ranges, true, 1},
        {"a server without ranges", 0.5, Server::IgnoresRanges, false, 1},
        {"the item changed since the cut", 0.5, Server::ItemChanged, false, 1},
        {"the part's record is lost", 0.5, Server::RecordLost, false, 1},
        // Resumed, found damaged by the whole file's hash, fetched once more from the start.
        {"a damaged part", 0.5, Server::PartDamaged, true, 2},
    };
    const std::string first = TestHttpServer::PatternBytes(0, ItemSize);
    std::string changed = first;
    changed[ItemSize - 1] ^= 0x55;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::error_code ignored;
        fs::remove_all(CacheFolder(), ignored);  // the row before put the item in place
        server.AddRangedBody(ItemRoute, first, "\"v1\"", row.server == Server::IgnoresRanges);
        const size_t cut = static_cast<size_t>(ItemSize * row.cutAt);
        ASSERT_NO_FATAL_FAILURE(CutFirstLoad(first, cut));

        std::string served = first;
        if (row.server == Server::ItemChanged) {
            served = changed;
            server.AddRangedBody(ItemRoute, served, "\"v2\"");
        } else if (row.server == Server::RecordLost) {
            CacheDatabase::For(CacheFolder()).ForgetPart(ItemKey);
        }
        auto loader = ItemLoader(served);
        if (row.server == Server::PartDamaged) {
            std::fstream part(Part(*loader), std::ios::in | std::ios::out | std::ios::binary);
            part.seekp(10);
            part.put('\x7f');
        }
        const size_t requestsBefore = server.RequestCount(ItemRoute);
        const size_t bytesBefore = server.BodyBytesSent(ItemRoute);
        test::EventRecorder events(*loader);
        auto load = loader->Load();
        ASSERT_TRUE(RunUntilDone(load));

        EXPECT_EQ(load.Result(), LoadStatus::Success);
        EXPECT_EQ(server.RequestCount(ItemRoute) - requestsBefore, row.requests);
        EXPECT_EQ(Read(loader->LocalPath()), served);
        EXPECT_EQ(Read(FileLoader::RecordPath(loader->LocalPath())), Sha256Of(served));
        EXPECT_FALSE(fs::exists(Part(*loader)));
        EXPECT_FALSE(CacheDatabase::For(CacheFolder()).FindPart(ItemKey).has_value());
        const size_t fetched = server.BodyBytesSent(ItemRoute) - bytesBefore;
        if (row.server == Server::PartDamaged) {
            EXPECT_EQ(fetched, ItemSize - cut + ItemSize);
            EXPECT_EQ(log.CountContaining(LogLevel::Error, "Damaged download: expected sha256"),
                      1u);
            EXPECT_EQ(reports.Count(), 1u);
            EXPECT_EQ(server.LastRequestHeader(ItemRoute, "Range"), "") << "the retry starts over";
            continue;
        }
        EXPECT_EQ(fetched, row.isResumed ? ItemSize - cut : ItemSize);
        const std::string range = "bytes=" + std::to_string(cut) + "-";
        EXPECT_EQ(server.LastRequestHeader(ItemRoute, "Range"),
                  row.server == Server::RecordLost ? "" : range);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(reports.Count(), 0u);
        if (row.isResumed) {
            EXPECT_EQ(server.LastRequestHeader(ItemRoute, "If-Range"), "\"v1\"");
            // The bar goes on from the kept bytes, never back to the start.
            ASSERT_FALSE(events.Progress().empty());
            EXPECT_GE(events.Progress().front(), static_cast<int32_t>(row.cutAt * 100) - 1);
            EXPECT_EQ(log.CountContaining(LogLevel::Info, "Resumed " + std::string(ItemKey) +
                                                              " after " + std::to_string(cut)),
                      1u);
        }
    }
}

// Cancelling keeps what arrived: the next load asks only for the rest. The part's record is
// made when the body starts, not when the transfer ends, so a run that ends mid-transfer (the
// app closed or killed) leaves a part that the next run continues too.
TEST_F(FileLoaderResumeTest, ACancelledDownloadKeepsItsPartAndTheNextLoadFetchesTheRest) {
    const std::string body = TestHttpServer::PatternBytes(0, ItemSize);
    server.AddRangedBody(ItemRoute, body, "\"v1\"");
    server.StopNextAnswerAfter(ItemRoute, ItemSize / 4, true);
    auto loader = ItemLoader(body);
    test::EventRecorder events(*loader);
    auto load = loader->Load();
    ASSERT_TRUE(harness.RunUntil(
        [&] { return !events.Progress().empty() && events.Progress().back() >= 25; }, 3000));
    ASSERT_TRUE(loader->IsLoading());
    const auto record = CacheDatabase::For(CacheFolder()).FindPart(ItemKey);
    ASSERT_TRUE(record.has_value()) << "recorded while the transfer runs";
    EXPECT_EQ(record->etag, "\"v1\"");
    loader->Cancel();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::Cancel);
    server.Release(ItemRoute);
    EXPECT_FALSE(fs::exists(loader->LocalPath()));
    EXPECT_EQ(fs::file_size(Part(*loader)), ItemSize / 4);
    EXPECT_EQ(log.Count(), 0u);

    auto again = loader->Load();
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_EQ(again.Result(), LoadStatus::Success);
    EXPECT_EQ(server.LastRequestHeader(ItemRoute, "Range"),
              "bytes=" + std::to_string(ItemSize / 4) + "-");
    EXPECT_EQ(Read(loader->LocalPath()), body);
    EXPECT_FALSE(fs::exists(Part(*loader)));
}

// Only a cut or a cancel keeps a part, and only with a validator to continue it by; a part is
// never sent to a server that answered with an error, nor kept from a server without validators.
TEST_F(FileLoaderResumeTest, APartIsKeptOnlyWhenItCanBeContinued) {
    const std::string body = TestHttpServer::PatternBytes(0, ItemSize);
    struct Row {
        const char* name;
        std::function<void()> serve;
        bool isKept;
    };
    const std::vector<Row> rows = {
        {"a cut body without validators",
         [&] { server.AddCutBody(ItemRoute, ItemSize, ItemSize / 2); }, false},
        {"a 404", [&] { server.AddStatus(ItemRoute, 404, "gone"); }, false},
        {"a body cut with its ETag",
         [&] {
             server.AddRangedBody(ItemRoute, body, "\"v1\"");
             server.StopNextAnswerAfter(ItemRoute, ItemSize / 2);
         },
         true},
        // The part of the row before stands: a server fault writes nothing into it.
        {"then a 503", [&] { server.AddStatus(ItemRoute, 503, "busy"); }, true},
        // A weak ETag may not be used for ranges; the Last-Modified date can.
        {"a body cut with a weak ETag",
         [&] {
             server.AddRangedBody(ItemRoute, body, "W/\"v1\"");
             server.StopNextAnswerAfter(ItemRoute, ItemSize / 2);
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.serve();
        auto loader = ItemLoader(body);
        auto load = loader->Load();
        ASSERT_TRUE(RunUntilDone(load));
        EXPECT_NE(load.Result(), LoadStatus::Success);
        EXPECT_FALSE(fs::exists(loader->LocalPath()));
        EXPECT_EQ(fs::exists(Part(*loader)), row.isKept);
        const auto record = CacheDatabase::For(CacheFolder()).FindPart(ItemKey);
        EXPECT_EQ(record.has_value(), row.isKept);
        if (row.isKept) {
            EXPECT_EQ(fs::file_size(Part(*loader)), ItemSize / 2);
            EXPECT_EQ(Read(Part(*loader)), body.substr(0, ItemSize / 2));
            EXPECT_FALSE(record->IfRange().empty());
        }
    }
}

}  // namespace
}  // namespace loaders
