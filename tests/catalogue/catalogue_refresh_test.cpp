/*
 * Runs CatalogueRefresh against a local HTTP server and a cache folder on disk, and checks what a
 * revalidation does to the cached index, its database entry and the pending update. A test first
 * fills the cache, in most cases through BucketObjectsLoaderFromServer, then changes what the
 * server publishes under the same path and drives Revalidate to its end. The outcome is compared
 * with what lies on disk, because a refused or failed refresh has to leave the earlier copy whole.
 * A second fixture repeats the round with a public key configured, where the index and its
 * signature have to change together or not at all.
 */
#include "catalogue/catalogue_refresh.h"

#include <gtest/gtest.h>

#include "catalogue/addon_page_data_storage.h"
#include "catalogue/bucket_data.h"
#include "catalogue/bucket_objects_loader_from_server.h"
#include "loaders/cache_database.h"
#include "loaders/loader_test_fixture.h"
#include "support/index_test_entries.h"
#include "support/index_test_key.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using Outcome = CatalogueRefresh::Outcome;

using testing_support::IndexJson;

// A cold start has put the index (and its validators) into the cache; each test then changes
// the server's copy, or not, and revalidates as the next start does.
class CatalogueRefreshTest : public loaders::test::LoaderTest {
protected:
    // No public keys are passed, so the tests on this fixture accept an index without a signature
    // beside it.
    CatalogueRefreshTest() : refresh(BucketData::ObjectsListFileKey(), BucketData::Location()) {}

    // Has to stay a void function, since ASSERT_ returns from it. A failure here ends only this
    // helper: the calling test runs on with a half-filled cache.
    void ColdStart(const std::string& body, const std::string& etag = "\"one\"") {
        server.AddValidatedBody(indexPath, body, etag);
        BucketObjectsLoaderFromServer loader;
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        ASSERT_EQ(load.Result(), loaders::LoadStatus::Success);
    }
    // The run has to be finished before its result is read. EXPECT_ is used because ASSERT_ does
    // not compile in a function that returns a value.
    Outcome Revalidate() {
        auto run = refresh.Revalidate();
        EXPECT_TRUE(RunUntilDone(run));
        return run.Result();
    }
    fs::path CachedIndex() const { return CacheFolder() / "v12" / "objectsList.json"; }
    fs::path ItemFile(const std::string& id, const std::string& name) const {
        return CacheFolder() / "v12" / "addons" / id / name;
    }

    // The path the server sees. The cached copy lies under the same relative path in the cache
    // folder, as CachedIndex spells out.
    const std::string indexPath = "/v12/objectsList.json";
    CatalogueRefresh refresh;
};

TEST_F(CatalogueRefreshTest, AnUnchangedIndexIsA304ThatSendsNoBodyAndChangesNothing) {
    const std::string body = IndexJson({"a", "b"});
    ColdStart(body);
    // The cold start has already sent the body once, so the test compares with this count and not
    // with zero.
    const size_t bytesAfterColdStart = server.BodyBytesSent(indexPath);
    bool isRaised = false;
    refresh.OnUpdateAvailable.Subscribe([&] { isRaised = true; });

    EXPECT_EQ(Revalidate(), Outcome::Unchanged);
    // The quotes are part of an ETag's value in HTTP and have to come back with it; without them
    // the server could not match it.
    EXPECT_EQ(server.LastRequestHeader(indexPath, "If-None-Match"), "\"one\"");
    EXPECT_EQ(server.NotModifiedCount(indexPath), 1u);
    EXPECT_EQ(server.BodyBytesSent(indexPath), bytesAfterColdStart);
    EXPECT_EQ(Read(CachedIndex()), body);
    // A download must not leave its ".new" copy beside the index, whatever the outcome was.
    EXPECT_FALSE(fs::exists(CachedIndex().string() + ".new"));
    EXPECT_FALSE(refresh.IsUpdatePending());
    EXPECT_FALSE(isRaised);
    // A cold start followed by a 304 leaves the generation at 0; it moves when an index is
    // replaced, as the next test shows with 1.
    EXPECT_EQ(loaders::CacheDatabase::For(CacheFolder()).IndexGeneration(), 0);
}

TEST_F(CatalogueRefreshTest, ANewIndexReplacesTheCachedOneAndDropsTheFilesOfRemovedItems) {
    ColdStart(IndexJson({"a", "b"}));
    // Files of both items were fetched earlier.
    for (const char* id : {"a", "b"}) {
        // Both items get a file directly in their folder and one in a subfolder, so the checks
        // below show that the removal reaches nested files too.
        Write(ItemFile(id, "name.txt"), id);
        Write(ItemFile(id, "scr/0.png"), id);
    }
    const std::string updated = IndexJson({"a", "c"});
    server.AddValidatedBody(indexPath, updated, "\"two\"");
    // A counter and not a flag, so that an event raised twice for one update would be noticed.
    int raised = 0;
    refresh.OnUpdateAvailable.Subscribe([&] { ++raised; });

    EXPECT_EQ(Revalidate(), Outcome::Updated);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Read(CachedIndex()), updated);
    EXPECT_FALSE(fs::exists(CachedIndex().string() + ".new"));
    EXPECT_TRUE(fs::exists(ItemFile("a", "name.txt"))) << "an item that stayed keeps its files";
    EXPECT_TRUE(fs::exists(ItemFile("a", "scr/0.png")));
    EXPECT_FALSE(fs::exists(ItemFile("b", "name.txt"))) << "a removed item's files leave";
    EXPECT_FALSE(fs::exists(ItemFile("b", "scr/0.png")));
    auto& database = loaders::CacheDatabase::For(CacheFolder());
    EXPECT_EQ(database.IndexGeneration(), 1);
    // Checked with ASSERT_ because the next line dereferences the optional, which is undefined
    // when it holds nothing.
    ASSERT_TRUE(database.Find(BucketData::ObjectsListFileKey()).has_value());
    EXPECT_EQ(database.Find(BucketData::ObjectsListFileKey())->validators.etag, "\"two\"");

    // The store changes only when the new index is applied, and then holds the new item.
    ASSERT_TRUE(refresh.IsUpdatePending());
    // Updated only means that the files on disk were replaced. The running catalogue keeps its old
    // records until this second step, so the caller can choose the moment of the switch.
    auto apply = refresh.ApplyPendingAsync();
    ASSERT_TRUE(RunUntilDone(apply));
    EXPECT_FALSE(refresh.IsUpdatePending());
    std::vector<std::string> names;
    for (const auto& record : AddonPageDataStorage::Instance().AddonPageData()) {
        names.emplace_back(record->Keys().AddonNameFileKey.value_or(""));
    }
    // Sorted so that the comparison rests on which records are there and not on their order in the
    // store. A record without a name key would appear as an empty string and fail it.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"v12/addons/a/name.txt", "v12/addons/c/name.txt"}));

    // The next start asks with the new validators and gets a 304.
    EXPECT_EQ(Revalidate(), Outcome::Unchanged);
    EXPECT_EQ(server.LastRequestHeader(indexPath, "If-None-Match"), "\"two\"");
}

TEST_F(CatalogueRefreshTest, ABrokenNewIndexIsReportedAndTheOldOneStays) {
    const std::string body = IndexJson({"a"});
    ColdStart(body);
    Write(ItemFile("a", "name.txt"), "a");
    // Two ways to be broken: text that ends in the middle of a member, and valid JSON that is an
    // object where a list of entries is expected.
    for (const std::string& broken : {std::string("[{\"AddonKey\": "), std::string("{\"a\": 1}")}) {
        SCOPED_TRACE(broken);
        // Both rounds can use the same ETag: the request still carries "one", which differs from
        // it, so the server sends the full body again and not a 304.
        server.AddValidatedBody(indexPath, broken, "\"broken\"");
        // Taken anew in each round, so that exactly one report is counted for each broken
        // document.
        const size_t reportsBefore = reports.Count();
        EXPECT_EQ(Revalidate(), Outcome::Broken);
        EXPECT_EQ(Read(CachedIndex()), body);
        EXPECT_FALSE(fs::exists(CachedIndex().string() + ".new"));
        EXPECT_TRUE(fs::exists(ItemFile("a", "name.txt")));
        EXPECT_FALSE(refresh.IsUpdatePending());
        EXPECT_EQ(reports.Count(), reportsBefore + 1);
        // The ETag of a refused body must not be stored. With "broken" in the database the next
        // request would get a 304, and the old index would pass as current for as long as the
        // server kept that ETag.
        EXPECT_EQ(loaders::CacheDatabase::For(CacheFolder())
                      .Find(BucketData::ObjectsListFileKey())
                      ->validators.etag,
                  "\"one\"")
            << "the next start asks again";
    }
}

TEST_F(CatalogueRefreshTest, AMissingOrDamagedDatabaseMeansNothingIsKnownAndIsRebuilt) {
    // The first round leaves the database file deleted; the second puts text in its place that no
    // database can be opened from.
    for (const std::string& damage : {std::string(), std::string("not a database at all")}) {
        SCOPED_TRACE(damage.empty() ? "missing" : "damaged");
        const std::string body = IndexJson({"a"});
        // The index is written straight to disk, without a cold start, so the cache has a file
        // that the database knows nothing about.
        Write(CachedIndex(), body);
        server.AddValidatedBody(indexPath, body, "\"one\"");
        const fs::path file = loaders::CacheDatabase::PathFor(CacheFolder());
        // Another folder first, so the next use opens the file afresh.
        loaders::CacheDatabase::For(Root() / "elsewhere");
        fs::remove(file);
        if (!damage.empty()) {
            Write(file, damage);
        }
        // Without validators the request is a plain GET: the same bytes change nothing.
        EXPECT_EQ(Revalidate(), Outcome::Unchanged);
        EXPECT_TRUE(server.LastRequestHeader(indexPath, "If-None-Match").empty());
        EXPECT_FALSE(refresh.IsUpdatePending());
        auto& database = loaders::CacheDatabase::For(CacheFolder());
        // A database kept only in memory would pass the other checks as well, but would be
        // forgotten at the next start; this one has to be a file again.
        EXPECT_FALSE(database.IsInMemory());
        ASSERT_TRUE(database.Find(BucketData::ObjectsListFileKey()).has_value());
        // Rebuilt: the next revalidation is conditional again.
        EXPECT_EQ(Revalidate(), Outcome::Unchanged);
        EXPECT_EQ(server.LastRequestHeader(indexPath, "If-None-Match"), "\"one\"");
    }
}

TEST_F(CatalogueRefreshTest, WithoutANetworkTheCachedIndexStaysAndOfflineIsSaidOnce) {
    const std::string body = IndexJson({"a"});
    ColdStart(body);
    // Counts the events over two failed runs: the second finds the state already offline and must
    // not announce it again.
    int offline = 0;
    refresh.OnOffline.Subscribe([&] { ++offline; });
    {
        // A port nobody listens on: the connection is refused, as with no network.
        testing_support::TestHttpServer gone;
        // The URL has to be read while the server lives. Leaving the block destroys the server,
        // and its address stays behind as the bucket's.
        BucketData::SetBucketUrl(gone.Url(""));
    }
    EXPECT_EQ(Revalidate(), Outcome::Offline);
    EXPECT_EQ(Revalidate(), Outcome::Offline);
    EXPECT_EQ(offline, 1);
    EXPECT_TRUE(refresh.IsOffline());
    EXPECT_EQ(Read(CachedIndex()), body);
    EXPECT_FALSE(fs::exists(CachedIndex().string() + ".new"));

    // The validators outlived the offline runs, so the first answer from the live server is a 304,
    // and that is enough to clear the offline state.
    BucketData::SetBucketUrl(server.Url(""));
    EXPECT_EQ(Revalidate(), Outcome::Unchanged);
    EXPECT_FALSE(refresh.IsOffline());
}

TEST_F(CatalogueRefreshTest, ACompressedIndexCrossesTheWireSmallerAndLandsDecoded) {
    std::vector<std::string> ids;
    // Many similar entries give a long, repetitive body. With one or two entries gzip could not
    // reach the fivefold saving that is demanded below.
    for (int i = 0; i < 200; ++i) {
        ids.push_back(std::to_string(i));
    }
    const std::string body = IndexJson(ids);
    server.AddValidatedBody(indexPath, body, "\"gz\"", "Mon, 04 Jan 2027 10:00:00 GMT",
                            /*isGzipped=*/true);
    // ColdStart is not used here: the body has to be published compressed, and the loader is
    // needed afterwards for its parsed objects.
    BucketObjectsLoaderFromServer loader;
    auto load = loader.Load();
    ASSERT_TRUE(RunUntilDone(load));
    ASSERT_EQ(load.Result(), loaders::LoadStatus::Success);
    EXPECT_NE(server.LastRequestHeader(indexPath, "Accept-Encoding").find("gzip"),
              std::string::npos);
    // Compared with the plain text, so the decoding has to happen before the index is stored, not
    // when it is read back.
    EXPECT_EQ(Read(CachedIndex()), body);
    // The bytes sent must be under a fifth of the text: for a body of 10000 bytes at most 1999 may
    // cross the wire.
    EXPECT_LT(server.BodyBytesSent(indexPath) * 5, body.size());
    ASSERT_NE(loader.BucketObjects(), nullptr);
    EXPECT_EQ(loader.BucketObjects()->size(), 200u);
}

// With a key configured: a signed cold start, then a revalidation against each kind of new
// pair the server (or a mirror) may publish.
class SignedCatalogueRefreshTest : public loaders::test::LoaderTest {
protected:
    // The key is needed twice: refresh takes it as an argument, while the loader of the cold start
    // is built without any and depends on what BucketData holds.
    SignedCatalogueRefreshTest()
        : refresh(BucketData::ObjectsListFileKey(), BucketData::Location(), {author.publicKey}) {
        BucketData::SetPublicKeys({author.publicKey});
    }
    // The keys in BucketData are static state. Left in place, they would make later tests in the
    // same process demand signatures.
    ~SignedCatalogueRefreshTest() override { BucketData::SetPublicKeys({}); }

    // Takes the server as a parameter so that a mirror can be filled in the same way. Without a
    // signature the path is set to answer 404 explicitly, because an earlier call may have left a
    // signature there that would otherwise still be served.
    static void Publish(testing_support::TestHttpServer& to, const std::string& index,
                        const std::string& etag, const std::optional<std::string>& signature) {
        to.AddValidatedBody(indexPath, index, etag);
        if (signature) {
            to.AddBody(signaturePath, *signature);
        } else {
            to.AddStatus(signaturePath, 404);
        }
    }
    void ColdStart(const std::string& index, const std::string& signature) {
        Publish(server, index, "\"one\"", signature);
        BucketObjectsLoaderFromServer loader;
        auto load = loader.Load();
        ASSERT_TRUE(RunUntilDone(load));
        ASSERT_EQ(load.Result(), loaders::LoadStatus::Success);
    }
    Outcome Revalidate() {
        auto run = refresh.Revalidate();
        EXPECT_TRUE(RunUntilDone(run));
        return run.Result();
    }
    static fs::path CachedIndex() { return CacheFolder() / "v12" / "objectsList.json"; }
    static fs::path CachedSignature() { return CachedIndex().string() + ".minisig"; }

    static constexpr const char* indexPath = "/v12/objectsList.json";
    static constexpr const char* signaturePath = "/v12/objectsList.json.minisig";
    // The keys have to be declared before refresh: members are initialised in the order of their
    // declaration, and the constructor passes author.publicKey to it. A signature by stranger is
    // well formed, but its key is not configured.
    const testing_support::IndexTestKey author{0x61};
    const testing_support::IndexTestKey stranger{0x62};
    CatalogueRefresh refresh;
};

// The number given to SignatureFile orders the versions. The cache starts at 5, so 6 may replace
// it, while 4 is a rollback although the right key signed it.
TEST_F(SignedCatalogueRefreshTest, ANewIndexIsTakenOnlyWithAGoodSignatureAndNoRollback) {
    const std::string cached = IndexJson({"a", "b"});
    const std::string cachedSignature = author.SignatureFile(cached, 5);
    ColdStart(cached, cachedSignature);
    const std::string updated = IndexJson({"a", "c"});
    std::string flipped = updated;
    // Changes one bit of the index after its text was fixed. The signature made next covers the
    // unchanged text and so cannot match this one.
    flipped[30] ^= 0x01;
    const std::string good = author.SignatureFile(updated, 6);
    // The signature line (the second) with a byte of the signature itself changed.
    const size_t lineStart = good.find('\n') + 1;
    const size_t lineEnd = good.find('\n', lineStart);
    // Puts the file together again from three parts: the first line with its newline, the changed
    // second line, and the rest from the second newline on. For "x\nRWQ=\n" lineStart is 2 and
    // lineEnd is 6, so the middle part is the four characters "RWQ=".
    const std::string badLine =
        good.substr(0, lineStart) +
        testing_support::FlipDecodedByte(good.substr(lineStart, lineEnd - lineStart), 30) +
        good.substr(lineEnd);
    struct Row {
        const char* what;
        std::string index;
        std::optional<std::string> signature;
        Outcome outcome;
    };
    // The refused rows leave the cache as the cold start made it, so they can run one after
    // another against the same expected pair.
    const std::vector<Row> rows = {
        {"a flipped byte in the index", flipped, good, Outcome::Refused},
        {"a flipped byte in the signature", updated, badLine, Outcome::Refused},
        {"another key", updated, stranger.SignatureFile(updated, 6), Outcome::Refused},
        {"no signature", updated, std::nullopt, Outcome::Refused},
        {"a malformed signature", updated, "untrusted comment: x\nRWQ=\n", Outcome::Refused},
        {"a rollback", updated, author.SignatureFile(updated, 4), Outcome::Refused},
        // Last: it changes the cache.
        {"a good signature", updated, good, Outcome::Updated},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The row's name doubles as its ETag. It differs from the stored "one", so the server
        // sends the new body and the signature check is reached; a 304 would end the run before
        // it.
        Publish(server, row.index, std::string("\"") + row.what + "\"", row.signature);
        const size_t reportsBefore = reports.Count();

        EXPECT_EQ(Revalidate(), row.outcome);

        EXPECT_FALSE(fs::exists(CachedIndex().string() + ".new"));
        EXPECT_FALSE(fs::exists(CachedSignature().string() + ".new"));
        if (row.outcome == Outcome::Updated) {
            EXPECT_EQ(Read(CachedIndex()), updated);
            EXPECT_EQ(Read(CachedSignature()), good);
            EXPECT_TRUE(refresh.IsUpdatePending());
            continue;
        }
        // Index and signature are checked as a pair: replacing only one of them would leave a
        // cache whose signature no longer fits its index.
        EXPECT_EQ(Read(CachedIndex()), cached);
        EXPECT_EQ(Read(CachedSignature()), cachedSignature);
        EXPECT_FALSE(refresh.IsUpdatePending());
        EXPECT_EQ(reports.Count(), reportsBefore + 1);
        EXPECT_EQ(loaders::CacheDatabase::For(CacheFolder())
                      .Find(BucketData::ObjectsListFileKey())
                      ->validators.etag,
                  "\"one\"")
            << "the next start asks again";
    }

    // A 304 keeps the checked pair without fetching the signature.
    const size_t signatureRequests = server.RequestCount(signaturePath);
    EXPECT_EQ(Revalidate(), Outcome::Unchanged);
    EXPECT_EQ(server.RequestCount(signaturePath), signatureRequests);
    EXPECT_EQ(Read(CachedSignature()), good);
}

TEST_F(SignedCatalogueRefreshTest, ACachedIndexWithoutItsSignatureIsNoneToGoOnWith) {
    const std::string index = IndexJson({"a"});
    ColdStart(index, author.SignatureFile(index, 5));
    EXPECT_TRUE(refresh.HasCachedIndex());
    // Only the signature goes and the index file stays, so the two answers below differ just by
    // whether keys are configured.
    fs::remove(CachedSignature());
    EXPECT_FALSE(refresh.HasCachedIndex()) << "the start fetches a signed pair first";
    CatalogueRefresh withoutKeys(BucketData::ObjectsListFileKey(), BucketData::Location());
    EXPECT_TRUE(withoutKeys.HasCachedIndex());
}

TEST_F(SignedCatalogueRefreshTest, TheSameBytesReSignedKeepTheIndexAndTakeTheNewSignature) {
    const std::string index = IndexJson({"a"});
    ColdStart(index, author.SignatureFile(index, 5));
    // The database lost: a plain GET, the same bytes, a signature by the next key.
    const testing_support::IndexTestKey next(0x63);
    // Trusts both keys, as during a change of keys: the cached signature is by author and the new
    // one by next.
    CatalogueRefresh rotated(BucketData::ObjectsListFileKey(), BucketData::Location(),
                             {author.publicKey, next.publicKey});
    Publish(server, index, "\"two\"", next.SignatureFile(index, 6));
    // Drops the stored validators, so the request carries no condition and the full body comes
    // back. A 304 would have kept the old signature.
    loaders::CacheDatabase::For(CacheFolder()).Forget({BucketData::ObjectsListFileKey()});

    auto run = rotated.Revalidate();
    ASSERT_TRUE(RunUntilDone(run));
    // The outcome speaks of the index alone. Its bytes are the same, so there is nothing to apply,
    // even though the signature file beside it was replaced.
    EXPECT_EQ(run.Result(), Outcome::Unchanged);
    EXPECT_EQ(Read(CachedSignature()), next.SignatureFile(index, 6));
}

TEST_F(SignedCatalogueRefreshTest, AMirrorServingAChangedIndexWithAnOldSignatureIsPassedOver) {
    testing_support::TestHttpServer genuine;
    const std::string first = IndexJson({"a"});
    Publish(genuine, first, "\"one\"", author.SignatureFile(first, 5));
    // The fixture's own server comes first in the list and is asked first; genuine is reached only
    // when the first answer is turned down. ColdStart publishes on the first server only, which is
    // why genuine was filled separately above.
    BucketData::SetBucketUrls({server.Url(""), genuine.Url("")});
    ColdStart(first, author.SignatureFile(first, 5));
    const std::string current = IndexJson({"a", "b"});
    // The signature is a real one by the right key, but it was made for the earlier index and so
    // does not cover this text.
    Publish(server, IndexJson({"a", "evil"}), "\"evil\"", author.SignatureFile(first, 5));
    Publish(genuine, current, "\"two\"", author.SignatureFile(current, 6));

    EXPECT_EQ(Revalidate(), Outcome::Updated);

    EXPECT_EQ(Read(CachedIndex()), current);
    EXPECT_EQ(Read(CachedSignature()), author.SignatureFile(current, 6));
    // A mirror that is passed over leaves a line in the log but no report, since the next one gave
    // a good pair and the refresh succeeded.
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Info, "Asking the next mirror"), 1u);
}

}  // namespace
}  // namespace catalogue
