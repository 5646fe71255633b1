// The cache limit over real loads from the test server into the cache folder, and its
// accounting in the cache database (SQLite in the test's folder).

#include "loaders/cache_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/addon_page_data_loader_set.h"
#include "loaders/cache_database.h"
#include "loaders/file_loader.h"
#include "loaders/loader_test_fixture.h"

namespace loaders {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kPicture = 300'000;

class CacheLimitTest : public test::LoaderTest {
protected:
    CacheLimitTest() {
        // The app's rule of what is counted: the catalogue sets it with its loaders.
        catalogue::AddonPageDataLoaderSet::FromServer();
        CacheLimit::SetLimitOverride(CacheLimit::BytesPerMegabyte);
    }
    ~CacheLimitTest() override { CacheLimit::SetLimitOverride(std::nullopt); }

    static std::string Picture(int i) { return "v12/items/a/scr/" + std::to_string(i) + ".png"; }
    static bool IsCached(const std::string& key) { return fs::exists(CacheFolder() / key); }

    CacheLimit& Limit() { return CacheLimit::For(CacheFolder()); }

    // Loads the key; the loader is returned, so that a caller may keep it (an open page).
    std::unique_ptr<FileLoader> Load(const std::string& key) {
        auto loader = std::make_unique<FileLoader>(key, Location());
        auto load = loader->Load();
        EXPECT_TRUE(RunUntilDone(load)) << key;
        EXPECT_EQ(load.Result(), LoadStatus::Success) << key;
        // Whatever the write started has ended: the next step sees its outcome.
        EXPECT_TRUE(harness.RunUntil([&] { return Limit().IsReady() && !Limit().IsEvicting(); }));
        return loader;
    }

    // The usage table as the database holds it after the batched changes are written.
    std::map<std::string, int64_t> StoredUsage() {
        Limit().Flush();
        std::map<std::string, int64_t> rows;
        for (const CacheDatabase::Usage& row : CacheDatabase::For(CacheFolder()).ReadUsage()) {
            rows[row.key] = row.bytes;
        }
        return rows;
    }
};

// 1 MB limit, pictures of 0.3 MB: a fourth picture passes it, and the oldest go until 0.9 MB
// are left. The first picture stays loaded all along, as an open page's would.
TEST_F(CacheLimitTest, TheOldestPicturesGoButNeverAnOpenPagesOrAnItemFile) {
    for (int i = 0; i < 6; ++i) {
        server.AddGeneratedBody("/" + Picture(i), kPicture);
    }
    const std::string item = "v12/items/a/a.addonpack";
    server.AddGeneratedBody("/" + item, 3 * CacheLimit::BytesPerMegabyte);

    std::unique_ptr<FileLoader> open = Load(Picture(0));
    Load(item);
    Load(Picture(1));
    Load(Picture(2));
    EXPECT_EQ(Limit().TotalBytes(), 3 * kPicture) << "the item file is not counted";
    Load(Picture(3));
    EXPECT_FALSE(IsCached(Picture(1))) << "the oldest that no page holds";
    EXPECT_TRUE(IsCached(Picture(0)));

    // Picture 2, taken from the cache again, is now newer than picture 3.
    auto again = std::make_unique<FileLoader>(Picture(2), Location());
    again->AdoptCachedFile();
    ASSERT_TRUE(again->IsLoaded());
    again.reset();
    Load(Picture(4));
    EXPECT_FALSE(IsCached(Picture(3)));
    EXPECT_TRUE(IsCached(Picture(2)));
    Load(Picture(5));

    std::vector<std::string> kept;
    for (int i = 0; i < 6; ++i) {
        if (IsCached(Picture(i))) {
            kept.push_back(Picture(i));
        }
    }
    EXPECT_EQ(kept, (std::vector<std::string>{Picture(0), Picture(4), Picture(5)}));
    EXPECT_TRUE(IsCached(item));
    EXPECT_EQ(Limit().TotalBytes(), 3 * kPicture);
    EXPECT_EQ(StoredUsage(),
              (std::map<std::string, int64_t>{
                  {Picture(0), kPicture}, {Picture(4), kPicture}, {Picture(5), kPicture}}));
    // The open page's picture is still there to draw.
    EXPECT_TRUE(open->IsLoaded());
}

// Without a whole accounting in the database the folder is walked: its pictures and texts are
// counted (item files and hidden records are not), the oldest by modification time go when
// they pass the limit, and the next start reads the accounting back without a walk.
TEST_F(CacheLimitTest, AMissingOrDamagedDatabaseIsMadeAgainByAWalkOfTheFolder) {
    for (const bool isDamaged : {false, true}) {
        SCOPED_TRACE(isDamaged ? "damaged" : "missing");
        const fs::path folder = Root() / (isDamaged ? "damaged" : "missing") / "FillData";
        const auto now = fs::file_time_type::clock::now();
        const std::vector<std::string> texts = {"v12/a/name.json", "v12/b/name.json",
                                                "v12/c/description.txt", "v12/d/icon.png"};
        for (size_t i = 0; i < texts.size(); ++i) {
            Write(folder / texts[i], std::string(kPicture, 'x'));
            // The first is the oldest.
            fs::last_write_time(folder / texts[i],
                                now - std::chrono::hours(10 - static_cast<int>(i)));
        }
        Write(folder / "v12/a/a.addonpack", std::string(2 * kPicture, 'z'));
        Write(folder / "v12/a/.a.addonpack.sha256", "ab");
        if (isDamaged) {
            Write(CacheDatabase::PathFor(folder), "not a database at all, but long enough");
        }

        CacheLimit& limit = CacheLimit::For(folder);
        ASSERT_TRUE(harness.RunUntil([&] { return limit.IsReady() && !limit.IsEvicting(); }));
        // 1.2 MB passed the limit: the oldest went, down to 0.9 MB.
        EXPECT_FALSE(fs::exists(folder / texts[0]));
        for (size_t i = 1; i < texts.size(); ++i) {
            EXPECT_TRUE(fs::exists(folder / texts[i])) << texts[i];
        }
        EXPECT_TRUE(fs::exists(folder / "v12/a/a.addonpack"));
        EXPECT_EQ(limit.TotalBytes(), 3 * kPicture);
        limit.Flush();
        EXPECT_TRUE(CacheDatabase::For(folder).IsUsageComplete());
        EXPECT_EQ(CacheDatabase::For(folder).ReadUsage().size(), 3u);

        // The next start: read back, ready at once.
        CacheLimit::For(Root() / "elsewhere" / "FillData");
        CacheLimit& next = CacheLimit::For(folder);
        EXPECT_TRUE(next.IsReady());
        EXPECT_EQ(next.TotalBytes(), 3 * kPicture);

        // Files cleared behind its back are counted again.
        fs::remove(folder / texts[1]);
        fs::remove(folder / texts[2]);
        next.Recount();
        ASSERT_TRUE(harness.RunUntil([&] { return next.IsReady(); }));
        EXPECT_EQ(next.TotalBytes(), kPicture);
        next.Flush();
        EXPECT_EQ(CacheDatabase::For(folder).ReadUsage().size(), 1u);
    }
}

}  // namespace
}  // namespace loaders
