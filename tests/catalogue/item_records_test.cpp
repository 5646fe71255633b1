// The item records in the data folder (downloads and favourites, kept across runs and a
// damaged file), the download state they give with the cache folder, and the cache's space
// measured and cleared by kind.

#include "catalogue/item_records.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalogue/bucket_data.h"
#include "catalogue/cache_space.h"
#include "engine/core/log.h"
#include "loaders/loader_test_fixture.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;
using localization::LanguageId;

class ItemRecordsTest : public loaders::test::LoaderTest {
protected:
    // The same path on every call, so making a second ItemRecords from it stands for a restart of
    // the program.
    fs::path DatabasePath() const { return Root() / "data" / std::string(ItemRecords::FileName); }

    // Only the key, the hash and At vary. Names and PreviewKey are built from the key, so a test
    // can call Item again with the same key to get the values it expects. Kind is World whatever
    // the key's extension, and At is the time that the lists are ordered by.
    static ItemSnapshot Item(const std::string& key, const std::string& sha256 = "aa",
                             int64_t at = 100) {
        ItemSnapshot item;
        item.Key = key;
        item.Sha256 = sha256;
        item.Updated = 1700000000;
        item.Size = 42;
        item.Kind = ContentKind::World;
        item.PreviewKey = "v12/" + key + "/preview.png";
        item.Names = {{LanguageId::English, "Sky " + key}, {LanguageId::Russian, "Небо " + key}};
        item.At = at;
        return item;
    }

    // Keeps the order of the list, so comparing the result checks the newest-first order as well
    // as the contents.
    static std::vector<std::string> KeysOf(const std::vector<ItemSnapshot>& items) {
        std::vector<std::string> keys;
        for (const ItemSnapshot& item : items) {
            keys.push_back(item.Key);
        }
        return keys;
    }

    // An index entry for the item at `key` as the index gives it now.
    AddonPageDataKeys Entry(const std::string& key, std::string_view sha256,
                            std::optional<int64_t> updated) {
        // The strings go into _kept first, and the entry is filled from there, so anything it
        // borrows lasts as long as the fixture and not just this call.
        _kept.push_back(key);
        _kept.push_back(std::string(sha256));
        AddonPageDataKeys keys;
        // Two strings were just added, so the key is second from the end and the hash is last.
        keys.AddonKey = *std::prev(_kept.end(), 2);
        // An empty hash stands for an index that gives none: the field stays unset instead of
        // holding an empty text.
        if (!sha256.empty()) {
            keys.Optional.AddonSha256 = _kept.back();
        }
        keys.Optional.Updated = updated;
        return keys;
    }

    // A deque because adding at its end leaves references to earlier elements valid; a vector
    // could move its strings and break entries made before.
    std::deque<std::string> _kept;
};

TEST_F(ItemRecordsTest, DownloadsAndFavouritesOutliveARestartNewestFirstWithTheirNames) {
    {
        // The inner block closes these records before the file is opened again, so what is read
        // later must have come from disk.
        ItemRecords records(DatabasePath());
        // Records held only in memory would be lost with the block, so the test stops here if the
        // file could not be used.
        ASSERT_FALSE(records.IsInMemory());
        // The times 100, 300 and 200 are out of order on purpose: the list must be sorted by At
        // and not by the order of the calls.
        records.RecordDownload(Item("a.worldpack", "aa", 100));
        records.RecordDownload(Item("b.worldpack", "bb", 300));
        records.RecordDownload(Item("c.worldpack", "cc", 200));
        // Downloaded again: the newer version's record replaces the first, and is the newest.
        records.RecordDownload(Item("a.worldpack", "a2", 400));
        records.SetFavourite(Item("fav.skinpack", "", 10), true);
        records.SetFavourite(Item("b.worldpack", "", 20), true);
        records.SetFavourite(Item("gone.skinpack", "", 30), true);
        // The item is matched by its key alone: At is 100 here and was 30 when the favourite was
        // set.
        records.SetFavourite(Item("gone.skinpack"), false);
        records.ForgetDownload("c.worldpack");
    }
    ItemRecords reopened(DatabasePath());
    // a is at 400 and b at 300; c, at 200, was forgotten.
    EXPECT_EQ(KeysOf(reopened.Downloads()),
              (std::vector<std::string>{"a.worldpack", "b.worldpack"}));
    EXPECT_EQ(KeysOf(reopened.Favourites()),
              (std::vector<std::string>{"b.worldpack", "fav.skinpack"}));
    std::optional<ItemSnapshot> a = reopened.Download("a.worldpack");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->Sha256, "a2");
    EXPECT_EQ(a->Updated, 1700000000);
    EXPECT_EQ(a->Size, 42u);
    EXPECT_EQ(a->Kind, ContentKind::World);
    EXPECT_EQ(a->PreviewKey, "v12/a.worldpack/preview.png");
    // The names depend on the key only, so a fresh Item gives the same ones although its hash and
    // time differ.
    EXPECT_EQ(a->Names, Item("a.worldpack").Names);
    EXPECT_FALSE(reopened.IsFavourite("gone.skinpack"));
    EXPECT_FALSE(reopened.Download("c.worldpack").has_value());
    // A favourite that is also a download keeps its names after the download is forgotten.
    reopened.ForgetDownload("b.worldpack");
    // Opened while reopened is still alive, so the removal must already be visible in the file and
    // not wait for the records to be closed.
    ItemRecords third(DatabasePath());
    ASSERT_EQ(third.Favourites().size(), 2u);
    // b comes first because its favourite was set at 20 and the other one at 10.
    EXPECT_EQ(third.Favourites()[0].Names, Item("b.worldpack").Names);
}

TEST_F(ItemRecordsTest, TextsOfAnyKindAreStoredAsTheyAreNotAsSql) {
    // The quotes would end a text literal and the dashes would comment out the rest if the key
    // were pasted into a statement.
    ItemSnapshot item = Item("it's \"quoted\"; DROP TABLE downloads; --.addonpack");
    item.Names = {{LanguageId::English, "O'Brien's \"map\" ); --"}};
    {
        ItemRecords records(DatabasePath());
        records.RecordDownload(item);
    }
    ItemRecords reopened(DatabasePath());
    // One row shows that the table is still there and the insert went through; the next lines show
    // that the text came back unchanged.
    ASSERT_EQ(reopened.Downloads().size(), 1u);
    EXPECT_EQ(reopened.Downloads()[0].Key, item.Key);
    EXPECT_EQ(reopened.Downloads()[0].Names, item.Names);
}

TEST_F(ItemRecordsTest, ADamagedFileIsMovedAsideAndAFreshOneKeepsWhatFollows) {
    fs::create_directories(DatabasePath().parent_path());
    // SQLite files start with a fixed header, so 8192 times x cannot be read as a database.
    Write(DatabasePath(), std::string(8192, 'x'));
    {
        ItemRecords records(DatabasePath());
        // Damage does not lead to records kept in memory: a new file takes the old one's place at
        // the same path.
        EXPECT_FALSE(records.IsInMemory());
        EXPECT_TRUE(records.Downloads().empty());
        records.RecordDownload(Item("after.addonpack"));
    }
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "was damaged"), 1u);
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(DatabasePath().parent_path())) {
        const std::string name = entry.path().filename().string();
        // Matches the middle of the name because what follows the dash is not fixed.
        if (name.find(".damaged-") != std::string::npos) {
            aside.push_back(name);
        }
    }
    // Fatal, since aside[0] is read next; exactly one also shows that the file was moved aside
    // once.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Read(DatabasePath().parent_path() / aside[0]), std::string(8192, 'x'))
        << "the damaged file is kept as it was";
    ItemRecords reopened(DatabasePath());
    EXPECT_EQ(KeysOf(reopened.Downloads()), (std::vector<std::string>{"after.addonpack"}));
}

TEST_F(ItemRecordsTest, AFolderWhereNoFileCanBeMadeKeepsTheRecordsForThisRun) {
    // A plain file where the data folder should be.
    Write(Root() / "blocked", "not a folder");
    // The parent is a plain file, so neither the folder nor the database can be created under it.
    ItemRecords records(Root() / "blocked" / "items.sqlite");
    EXPECT_TRUE(records.IsInMemory());
    records.RecordDownload(Item("x.addonpack"));
    records.SetFavourite(Item("y.addonpack"), true);
    EXPECT_EQ(records.Downloads().size(), 1u);
    EXPECT_TRUE(records.IsFavourite("y.addonpack"));
    // At least one message, as the test does not fix how many are logged.
    EXPECT_GE(log.CountContaining(engine::core::LogLevel::Error, "only for this run"), 1u);
}

// A badge needs both the record and the file in the cache. With both present, another hash or a
// later date in the index gives Update, and a value the index leaves out is not compared.
TEST_F(ItemRecordsTest, TheStateComesFromTheRecordTheFileInTheCacheAndTheIndexNow) {
    ItemRecords records(DatabasePath());
    ItemSnapshot downloaded = Item("v12/i/i.addonpack", "aaaa");
    records.RecordDownload(downloaded);
    // Only the presence of the file counts here: its text does not have the hash "aaaa", and the
    // item is still expected to be Downloaded.
    Write(CacheFolder() / "v12/i/i.addonpack", "body");
    struct Case {
        const char* what;
        std::string key;
        std::string sha256;
        std::optional<int64_t> updated;
        DownloadState expected;
    };
    // In each Update case one value differs and the other matches, so each is shown to be enough
    // alone: the hash bbbb with the same date, then the same hash with a date 60 later.
    const std::vector<Case> cases{
        {"same hash and date", downloaded.Key, "aaaa", downloaded.Updated,
         DownloadState::Downloaded},
        {"the index gives neither", downloaded.Key, "", std::nullopt, DownloadState::Downloaded},
        {"another hash", downloaded.Key, "bbbb", downloaded.Updated, DownloadState::Update},
        {"a later date", downloaded.Key, "aaaa", *downloaded.Updated + 60, DownloadState::Update},
        {"never downloaded", "v12/j/j.addonpack", "aaaa", std::nullopt, DownloadState::None},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(records.StateOf(Entry(test.key, test.sha256, test.updated)), test.expected)
            << test.what;
    }
    // The system removed the file: neither badge, though the record stays.
    fs::remove(CacheFolder() / "v12/i/i.addonpack");
    // The hash bbbb gave Update while the file was there, so the missing file outweighs a
    // difference in the index.
    EXPECT_EQ(records.StateOf(Entry(downloaded.Key, "bbbb", std::nullopt)), DownloadState::None);
    EXPECT_EQ(records.Downloads().size(), 1u);
}

// The sizes are chosen so that each total shows which files were counted in it.
TEST_F(ItemRecordsTest, TheCacheIsMeasuredByKindAndClearingKeepsItemFilesTheIndexAndLiveFiles) {
    const fs::path folder = CacheFolder();
    Write(folder / "v12/a/a.addonpack", std::string(1000, 'a'));
    Write(folder / "v12/a/.a.addonpack.sha256", std::string(64, '0'));
    Write(folder / "v12/a/preview.png", std::string(300, 'p'));
    // The upper-case extension must still count as a picture.
    Write(folder / "v12/a/scr/0.JPG", std::string(200, 'j'));
    Write(folder / "v12/a/name.json", std::string(30, 'n'));
    Write(folder / "v12/a/description.json", std::string(70, 'd'));
    Write(folder / BucketData::ObjectsListFileKey(), std::string(500, 'i'));
    Write(folder / "v12/b/preview.png", std::string(100, 'p'));
    // An unfinished transfer: despite the .png in its name it is counted with the texts, and
    // clearing must leave it alone.
    Write(folder / "v12/b/k3j9x2.png.temp", std::string(50, 't'));

    const CacheUse before = CacheSpace::Measure(folder);
    // The item's 1000 bytes and the 64 of the hash file beside it.
    EXPECT_EQ(before.ItemFiles, 1064u);
    // 300 and 200 from a, and 100 from b.
    EXPECT_EQ(before.Pictures, 600u);
    // 30 and 70 for a's texts, 500 for the index and 50 for the unfinished transfer.
    EXPECT_EQ(before.Texts, 650u);

    // b's preview is held by a live loader (a card shows it); a transfer is under way beside it.
    const uint64_t deleted = CacheSpace::ClearPicturesAndTexts(folder, {"v12/b/preview.png"});
    // a's preview, its picture under scr, name.json and description.json. The result is a number
    // of files, not of bytes.
    EXPECT_EQ(deleted, 4u);
    EXPECT_EQ(FilesUnder(folder),
              (std::vector<std::string>{"v12/a/.a.addonpack.sha256", "v12/a/a.addonpack",
                                        "v12/b/k3j9x2.png.temp", "v12/b/preview.png",
                                        "v12/objectsList.json"}));
    const CacheUse after = CacheSpace::Measure(folder);
    EXPECT_EQ(after.ItemFiles, before.ItemFiles);
    // Only b's held preview is left.
    EXPECT_EQ(after.Pictures, 100u);
    // The index's 500 and the transfer's 50 are still counted as texts, so this total does not
    // fall to zero after clearing.
    EXPECT_EQ(after.Texts, 550u);
    // A folder that is not there takes nothing.
    EXPECT_EQ(CacheSpace::Measure(Root() / "none"), CacheUse{});
}

}  // namespace
}  // namespace catalogue
