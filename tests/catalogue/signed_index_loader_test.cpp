/*
 * Drives the index loader through whole starts against a local HTTP server with a public key
 * configured, and checks what a start accepts, what it leaves in the cache, and what it logs and
 * reports. Serve sets the index and signature on offer, Start runs a new loader to its end, and
 * the line helpers damage one piece of a signature file at a time. The cache folder carries over
 * from one Start to the next within a test, so the order of starts and file edits matters, and the
 * request counts are running totals.
 */
#include "catalogue/signed_index_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/bucket_data.h"
#include "catalogue/bucket_objects_loader_from_server.h"
#include "catalogue/minisign_encoding.h"
#include "catalogue/signed_index_pair.h"
#include "loaders/loader_test_fixture.h"
#include "support/index_test_entries.h"
#include "support/index_test_key.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using engine::core::LogLevel;
using loaders::LoadStatus;
using testing_support::FlipDecodedByte;
using testing_support::IndexTestKey;

using testing_support::IndexJson;

// The signature file with one of its four lines replaced.
std::string WithLine(const std::string& file, size_t number, const std::string& line) {
    // Lines count from 0, so 1 is the base64 signature under the comment line. The number must be
    // one the file has, as the assignment below is not bounds-checked. Joining ends every line
    // with a newline, the last one included.
    std::vector<std::string> lines;
    size_t offset = 0;
    while (auto next = MinisignEncoding::NextLine(file, offset)) {
        lines.emplace_back(*next);
    }
    lines[number] = line;
    std::string joined;
    for (const auto& each : lines) {
        joined += each + "\n";
    }
    return joined;
}

// Calls NextLine number + 1 times on one advancing offset and copies the last line out. The file
// must have that line, because the optional is dereferenced without a check.
std::string LineOf(const std::string& file, size_t number) {
    size_t offset = 0;
    std::optional<std::string_view> line;
    for (size_t i = 0; i <= number; ++i) {
        line = MinisignEncoding::NextLine(file, offset);
    }
    return std::string(*line);
}

// The start road with a key configured: the index through the signed loader.
class SignedIndexLoaderTest : public loaders::test::LoaderTest {
protected:
    // The keys are process-wide state, so the destructor clears them for the tests that follow,
    // including after a test that configured another key. The author member is initialised before
    // this body runs, although it is declared further down.
    SignedIndexLoaderTest() { BucketData::SetPublicKeys({author.publicKey}); }
    ~SignedIndexLoaderTest() override { BucketData::SetPublicKeys({}); }

    // Calling this again for the same server replaces the earlier answers, which the row loop and
    // the rollback test rely on. Without a signature the path answers 404.
    static void Serve(testing_support::TestHttpServer& to, const std::string& index,
                      const std::optional<std::string>& signature) {
        to.AddBody(indexPath, index);
        if (signature) {
            to.AddBody(signaturePath, *signature);
        } else {
            to.AddStatus(signaturePath, 404);
        }
    }
    // A new loader each time, so what one start passes to the next goes through the cache folder
    // and not through the loader's memory. A load that yields no objects sets entryCount back to 0
    // instead of leaving the previous start's number.
    LoadStatus Start() {
        BucketObjectsLoaderFromServer loader;
        auto load = loader.Load();
        EXPECT_TRUE(RunUntilDone(load));
        entryCount = loader.BucketObjects() ? loader.BucketObjects()->size() : 0;
        return load.Result();
    }
    static fs::path CachedIndex() { return CacheFolder() / "v12" / "objectsList.json"; }
    static fs::path CachedSignature() { return CachedIndex().string() + ".minisig"; }
    static std::vector<std::string> CachedFiles() { return FilesUnder(CacheFolder() / "v12"); }

    static constexpr const char* indexPath = "/v12/objectsList.json";
    static constexpr const char* signaturePath = "/v12/objectsList.json.minisig";
    const IndexTestKey author{0x51};
    // Not configured by the fixture, so its signatures are well formed but come from an unknown
    // key.
    const IndexTestKey stranger{0x52};
    size_t entryCount = 0;
};

TEST_F(SignedIndexLoaderTest, AStartTakesTheIndexOnlyWithAGoodSignatureByAConfiguredKey) {
    const std::string index = IndexJson({"a", "b"});
    const std::string good = author.SignatureFile(index, 5);
    std::string flippedIndex = index;
    // Flips one bit and keeps the length, so the content differs from what was signed but the size
    // does not.
    flippedIndex[30] ^= 0x01;
    // Changes the second byte of the decoded signature line, which belongs to the algorithm mark,
    // and encodes it again. The line stays valid base64 of the same length, so the refusal is due
    // to the algorithm alone.
    const std::string legacy = [&] {
        std::string bytes = *MinisignEncoding::Decode(LineOf(good, 1));
        bytes[1] = 'd';
        return WithLine(good, 1, MinisignEncoding::Encode(bytes));
    }();
    struct Row {
        const char* what;
        std::string index;
        std::optional<std::string> signature;
        const char* fault;  // none: taken
    };
    // Each refused row breaks one thing, so the logged fault shows which check caught it. Byte 30
    // of the decoded line lies past the algorithm and key id, in the signature itself; an earlier
    // byte could give "unknown key id" instead. "RW!!" puts characters outside the base64 alphabet
    // into a line of unchanged length. The last row is signed correctly by the configured key, but
    // its signed comment names no generation.
    const std::vector<Row> rows = {
        {"a good signature", index, good, nullptr},
        {"a flipped byte in the index", flippedIndex, good, "bad signature"},
        {"a flipped byte in the signature", index,
         WithLine(good, 1, FlipDecodedByte(LineOf(good, 1), 30)), "bad signature"},
        {"another key", index, stranger.SignatureFile(index, 5), "unknown key id"},
        {"no signature", index, std::nullopt, "missing"},
        {"a short signature file", index, "untrusted comment: x\n", "malformed"},
        {"bad base64", index, WithLine(good, 1, "RW!!" + LineOf(good, 1).substr(4)), "malformed"},
        {"the legacy algorithm", index, legacy, "malformed"},
        {"no generation", index, author.Sign(index, "timestamp:1700000000").ToText(),
         "no generation"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The first row leaves a good pair in the cache; if it stayed, the next start would take
        // it without asking the server and the damaged answer would go unseen.
        fs::remove_all(CacheFolder());
        Serve(server, row.index, row.signature);
        // The log and reports add up over the rows, and "malformed" is expected by three of them,
        // so the checks compare differences. A good row has no fault text to search for.
        const size_t reportsBefore = reports.Count();
        const size_t refusalsBefore = log.CountContaining(LogLevel::Error, "was refused");
        const size_t faultsBefore = row.fault ? log.CountContaining(LogLevel::Error, row.fault) : 0;

        const LoadStatus status = Start();

        if (row.fault == nullptr) {
            EXPECT_EQ(status, LoadStatus::Success);
            EXPECT_EQ(entryCount, 2u);
            EXPECT_EQ(Read(CachedIndex()), index);
            EXPECT_EQ(Read(CachedSignature()), good);
            EXPECT_EQ(reports.Count(), reportsBefore);
            continue;
        }
        EXPECT_EQ(status, LoadStatus::DamagedData);
        EXPECT_EQ(entryCount, 0u);
        EXPECT_EQ(CachedFiles(), std::vector<std::string>{}) << "nothing fetched stays";
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "was refused"), refusalsBefore + 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Error, row.fault), faultsBefore + 1);
        EXPECT_EQ(reports.Count(), reportsBefore + 1);
    }
}

TEST_F(SignedIndexLoaderTest, AnIndexOlderThanTheCachedSignatureIsARollback) {
    const std::string current = IndexJson({"a", "b"});
    const std::string older = IndexJson({"a"});
    // The cache was left holding only a signature of generation 6 (its index lost).
    Write(CachedSignature(), author.SignatureFile(current, 6));
    Serve(server, older, author.SignatureFile(older, 5));

    EXPECT_EQ(Start(), LoadStatus::DamagedData);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "rollback"), 1u);
    EXPECT_FALSE(fs::exists(CachedIndex()));
    // The refusal must leave the cached signature in place, since it holds the generation that
    // later starts are compared with. Comparing with a newly made file works because signing the
    // same input gives the same text.
    EXPECT_EQ(Read(CachedSignature()), author.SignatureFile(current, 6));

    // The same generation again is the same catalogue, not a rollback.
    Serve(server, current, author.SignatureFile(current, 6));
    EXPECT_EQ(Start(), LoadStatus::Success);
    EXPECT_EQ(Read(CachedIndex()), current);
}

TEST_F(SignedIndexLoaderTest, ACachedPairIsTakenWithoutARequestAndAMismatchedOneFetchedAgain) {
    const std::string index = IndexJson({"a", "b"});
    Serve(server, index, author.SignatureFile(index, 5));
    ASSERT_EQ(Start(), LoadStatus::Success);
    EXPECT_TRUE(SignedIndexPair::IsRecordedChecked(CachedIndex()));

    // Taken from the cache without a request: on its record, and without one (checked whole).
    EXPECT_EQ(Start(), LoadStatus::Success);
    fs::remove(SignedIndexPair::CheckedRecordPathOf(CachedIndex()));
    EXPECT_EQ(Start(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount(indexPath), 1u);
    // The whole check has written the record back, though nothing was fetched.
    EXPECT_TRUE(SignedIndexPair::IsRecordedChecked(CachedIndex()));

    // A stop between the two renames: a new index beside the old signature.
    Write(CachedIndex(), IndexJson({"x"}));
    // The record is tied to the index it was made for, so replacing the index is enough to void
    // it.
    EXPECT_FALSE(SignedIndexPair::IsRecordedChecked(CachedIndex()));
    EXPECT_EQ(Start(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount(indexPath), 2u);
    EXPECT_EQ(entryCount, 2u);
    EXPECT_EQ(Read(CachedIndex()), index);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "does not pass its signature check"), 1u);

    // A cached index without its signature (an unsigned run before) is not trusted either.
    fs::remove(CachedSignature());
    EXPECT_EQ(Start(), LoadStatus::Success);
    EXPECT_EQ(server.RequestCount(indexPath), 3u);
    EXPECT_TRUE(fs::exists(CachedSignature()));

    // Nor is a recorded pair whose signing key is no longer configured.
    BucketData::SetPublicKeys({stranger.publicKey});
    // The cached pair is refused, which costs a fourth request, and the server still offers the
    // author's signature, which the new key does not accept either.
    EXPECT_EQ(Start(), LoadStatus::DamagedData);
    EXPECT_EQ(server.RequestCount(indexPath), 4u);
}

TEST_F(SignedIndexLoaderTest, AMirrorServingAChangedIndexWithAnOldSignatureIsPassedOver) {
    testing_support::TestHttpServer genuine;
    const std::string old = IndexJson({"a"});
    const std::string current = IndexJson({"a", "b"});
    // The signature is genuine but belongs to another index. This index has two entries, as the
    // current one does, so entryCount alone could not tell them apart; the comparison of the
    // cached text below does.
    Serve(server, IndexJson({"a", "evil"}), author.SignatureFile(old, 4));
    Serve(genuine, current, author.SignatureFile(current, 5));
    // Mirrors are asked in this order, so the changed index is met first.
    BucketData::SetBucketUrls({server.Url(""), genuine.Url("")});

    EXPECT_EQ(Start(), LoadStatus::Success);

    EXPECT_EQ(server.RequestCount(indexPath), 1u);
    EXPECT_EQ(Read(CachedIndex()), current);
    EXPECT_EQ(entryCount, 2u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "Asking the next mirror"), 1u);
    EXPECT_EQ(reports.Count(), 0u) << "a mirror passed over is no failure of the start";
}

}  // namespace
}  // namespace catalogue
