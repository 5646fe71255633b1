#include "catalogue/addon_page_data_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_from_streaming_assets.h"
#include "engine/core/random.h"
#include "loaders/file_loader.h"
#include "loaders/file_loader_from_streaming_assets.h"
#include "loaders/file_loader_restart_on_error.h"
#include "loaders/loader_test_fixture.h"

namespace catalogue {
namespace {

using engine::core::LogLevel;
using loaders::LoadStatus;

class AddonPageDataStorageTest : public loaders::test::LoaderTest {
protected:
    // The storage outlives the test. Emptying it here destroys the records and their loaders while
    // the base fixture they were used with still exists.
    ~AddonPageDataStorageTest() override { Storage().SetKeys({}); }

    static AddonPageDataStorage& Storage() { return AddonPageDataStorage::Instance(); }

    // Entry("a", 2) gives v12/a/a.addonpack and the screenshots v12/a/scr/0.jpg and
    // v12/a/scr/1.jpg; with 0 screenshots ImageKeys stays empty.
    static AddonPageDataKeys Entry(const std::string& name, int screenshots = 1) {
        AddonPageDataKeys keys;
        keys.AddonNameFileKey = Keep("v12/" + name + "/addon_name.txt");
        keys.DescriptionKey = Keep("v12/" + name + "/description.txt");
        keys.PreviewImageKey = Keep("v12/" + name + "/icon.png");
        keys.AddonKey = Keep("v12/" + name + "/" + name + ".addonpack");
        for (int i = 0; i < screenshots; ++i) {
            keys.ImageKeys.push_back(Keep("v12/" + name + "/scr/" + std::to_string(i) + ".jpg"));
        }
        return keys;
    }
    // Keys may be views into their index: keep their text for the whole test.
    static const std::string& Keep(std::string text) {
        // The strings are held by pointer because a growing vector moves its elements. A short
        // string stored in the vector directly would move its text too, and views into it would
        // dangle.
        static std::vector<std::unique_ptr<std::string>> kept;
        kept.push_back(std::make_unique<std::string>(std::move(text)));
        return *kept.back();
    }

    // The key behind a record's name loader, whichever kind of record it is.
    static std::string NameKeyOf(AddonPageData& record) {
        auto loader = record.AddonNameLoader();
        auto& restarting = dynamic_cast<loaders::FileLoaderRestartOnError&>(*loader);
        if (auto* server = dynamic_cast<loaders::FileLoader*>(&restarting.Wrapped())) {
            return server->FileKey();
        }
        return dynamic_cast<loaders::FileLoaderFromStreamingAssets&>(restarting.Wrapped())
            .FileKey();
    }
};

TEST_F(AddonPageDataStorageTest, SetKeysMakesOneRecordPerKeyInKeyOrder) {
    const struct {
        std::vector<std::string> names;
    } cases[] = {{{}}, {{"sword", "castle", "princess"}}, {{"only"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        std::vector<AddonPageDataKeys> keys;
        for (const auto& name : c.names) {
            keys.push_back(Entry(name, static_cast<int>(keys.size())));
        }
        Storage().SetKeys(keys);
        ASSERT_EQ(Storage().Count(), c.names.size());
        ASSERT_EQ(Storage().AddonPageData().size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            AddonPageData& record = Storage().At(i);
            EXPECT_NE(dynamic_cast<const AddonPageDataFromServer*>(&record), nullptr);
            EXPECT_EQ(NameKeyOf(record), std::string(*keys[i].AddonNameFileKey));
            EXPECT_EQ(record.ImagesCount(), static_cast<int32_t>(i));
            EXPECT_TRUE(record.RewardAdType() == RewardAdType::InterAd ||
                        record.RewardAdType() == RewardAdType::RewardAd);
        }
        EXPECT_THROW(Storage().At(c.names.size()), std::out_of_range);
    }
}

TEST_F(AddonPageDataStorageTest, TheAdTypeIsDrawnWithEqualOddsFromOneTimeSeededGenerator) {
    std::vector<AddonPageDataKeys> keys(400, Entry("same", 0));
    auto typesAfterSeed = [&](uint32_t seed) {
        // Seeding right before SetKeys gives each run the same starting point, however many draws
        // came before.
        engine::core::Random::Instance().Seed(seed);
        Storage().SetKeys(keys);
        std::vector<RewardAdType> types;
        for (const auto& record : Storage().AddonPageData()) {
            types.push_back(record->RewardAdType());
        }
        return types;
    };
    std::vector<RewardAdType> first = typesAfterSeed(7);
    size_t rewarded = std::count(first.begin(), first.end(), RewardAdType::RewardAd);
    // With equal odds, 400 draws give 200 on average with a standard deviation of 10, so the
    // bounds lie four deviations away on either side.
    EXPECT_GT(rewarded, 160u);
    EXPECT_LT(rewarded, 240u);
    EXPECT_EQ(typesAfterSeed(7), first);  // one seed, one draw
    EXPECT_NE(typesAfterSeed(8), first);
}

TEST_F(AddonPageDataStorageTest, PackagedKeysMakePackagedRecordsAndReplaceTheEarlierOnes) {
    Storage().SetKeys({Entry("a"), Entry("b")});
    const AddonPageData* earlier = &Storage().At(0);
    // Two server records give way to a single packaged one: the new list replaces the old and is
    // not appended to it.
    Storage().SetKeysFromStreamingAssets({Entry("packaged")});
    ASSERT_EQ(Storage().Count(), 1u);
    EXPECT_NE(&Storage().At(0), earlier);
    EXPECT_NE(dynamic_cast<const AddonPageDataFromStreamingAssets*>(&Storage().At(0)), nullptr);
    EXPECT_EQ(NameKeyOf(Storage().At(0)), "v12/packaged/addon_name.txt");
}

TEST_F(AddonPageDataStorageTest, AnEntryWithMissingKeysIsKeptAndItsLoadersFailWithoutRetrying) {
    AddonPageDataKeys incomplete = Entry("broken", 0);
    incomplete.AddonNameFileKey.reset();
    incomplete.AddonKey.reset();
    Storage().SetKeys({Entry("fine"), incomplete, Entry("also fine")});
    ASSERT_EQ(Storage().Count(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "[1] has no AddonNameFileKey, AddonKey"), 1u);

    AddonPageData& record = Storage().At(1);
    auto nameLoader = record.AddonNameLoader();
    EXPECT_EQ(dynamic_cast<loaders::FileLoaderRestartOnError*>(nameLoader.get()), nullptr);
    auto load = nameLoader->Load();
    ASSERT_TRUE(RunUntilDone(load));
    EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
    auto name = record.GetAddonName({});
    ASSERT_TRUE(RunUntilDone(name));
    EXPECT_TRUE(name.IsFaulted());
    // Its other files are there as usual.
    EXPECT_NE(dynamic_cast<loaders::FileLoaderRestartOnError*>(record.PreviewImageLoader().get()),
              nullptr);
}

TEST_F(AddonPageDataStorageTest, AHostileKeyIsRefusedOnceAndNeverRetried) {
    AddonPageDataKeys hostile = Entry("hostile", 1);
    hostile.PreviewImageKey = Keep("../../outside.png");
    hostile.ImageKeys[0] = Keep("/etc/passwd");
    Storage().SetKeys({hostile});
    AddonPageData& record = Storage().At(0);
    auto previewLoader = record.PreviewImageLoader();
    EXPECT_EQ(dynamic_cast<loaders::FileLoaderRestartOnError*>(previewLoader.get()), nullptr);
    EXPECT_EQ(dynamic_cast<loaders::FileLoaderRestartOnError*>(record.ImageLoader(0).get()),
              nullptr);
    auto preview = previewLoader->Load();
    ASSERT_TRUE(RunUntilDone(preview));
    EXPECT_EQ(preview.Result(), LoadStatus::UnknownError);
    harness.AdvanceTime(40);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "../../outside.png"), 1u)
        << "refused once, not once per pause";
    EXPECT_NE(dynamic_cast<loaders::FileLoaderRestartOnError*>(record.AddonNameLoader().get()),
              nullptr);
}

// An entry the index parser checked carries its verdict: the record never points a loader at a
// refused key, and since the parser logged the refusal, its loads fail without a second entry.
TEST_F(AddonPageDataStorageTest, AKeyRefusedWhenTheIndexWasReadFailsEachLoadQuietly) {
    AddonPageDataKeys checked = Entry("checked", 1);
    checked.IsChecked = true;
    checked.RefusedSlots = {AddonPageDataKeys::Preview, AddonPageDataKeys::Addon};
    Storage().SetKeys({checked});
    AddonPageData& record = Storage().At(0);
    for (const auto& loader : {record.PreviewImageLoader(), record.AddonLoader()}) {
        EXPECT_EQ(dynamic_cast<loaders::FileLoaderRestartOnError*>(loader.get()), nullptr);
        EXPECT_EQ(dynamic_cast<loaders::FileLoader*>(loader.get()), nullptr);
        loaders::test::EventRecorder events(*loader);
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto load = loader->Load();
            ASSERT_TRUE(load.IsDone()) << "at once";
            EXPECT_EQ(load.Result(), LoadStatus::UnknownError);
        }
        EXPECT_EQ(events.Milestones(), (std::vector<std::string>{"start", "end UnknownError",
                                                                 "start", "end UnknownError"}));
        EXPECT_FALSE(loader->IsLoaded());
    }
    harness.AdvanceTime(40);
    EXPECT_EQ(log.Count(), 0u) << "the parser's entry is the one refusal";
    EXPECT_EQ(reports.Count(), 0u);
    // The rest of the entry is fetched as usual.
    EXPECT_NE(dynamic_cast<loaders::FileLoaderRestartOnError*>(record.ImageLoader(0).get()),
              nullptr);
}

// The fill of a large catalogue runs on a worker and the store changes at once at its end: until
// then it keeps the earlier records; a later fill started meanwhile is the one that stays.
TEST_F(AddonPageDataStorageTest, AnAsyncFillHandsTheRecordsOverWholeAndTheLastFillWins) {
    Storage().SetKeys({Entry("earlier")});
    const AddonPageData* earlier = &Storage().At(0);
    std::vector<AddonPageDataKeys> keys;
    for (int i = 0; i < 2000; ++i) {
        keys.push_back(Entry("item" + std::to_string(i), i % 3));
    }
    auto fill = Storage().SetKeysAsync(keys);
    // A worker that is done before the frame thread awaits it ends the task at once (a busy
    // machine can do that); otherwise the store stays as it was until the task ends.
    if (!fill.IsDone()) {
        EXPECT_EQ(&Storage().At(0), earlier) << "nothing changes before the task ends";
    }
    ASSERT_TRUE(RunUntilDone(fill));
    EXPECT_TRUE(fill.IsCompletedSuccessfully());
    ASSERT_EQ(Storage().Count(), keys.size());
    for (size_t i : {size_t{0}, size_t{1}, keys.size() - 1}) {
        EXPECT_EQ(NameKeyOf(Storage().At(i)), std::string(*keys[i].AddonNameFileKey));
        EXPECT_EQ(Storage().At(i).ImagesCount(), static_cast<int32_t>(i % 3));
    }

    std::vector<AddonPageDataKeys> packaged = {Entry("packaged")};
    auto overtaken = Storage().SetKeysAsync(keys);
    auto last = Storage().SetKeysAsync(packaged, true);
    ASSERT_TRUE(RunUntilDone(overtaken));
    ASSERT_TRUE(RunUntilDone(last));
    ASSERT_EQ(Storage().Count(), 1u);
    EXPECT_NE(dynamic_cast<const AddonPageDataFromStreamingAssets*>(&Storage().At(0)), nullptr);
}

// A shared list is not copied: each record reads its own entry of it, and the list lives as long
// as the records do, after its last other holder let it go. A list passed by reference is the
// store's own copy once the fill is done, so the caller may drop it.
TEST_F(AddonPageDataStorageTest, RecordsShareTheEntriesOfTheListTheyWereFilledFrom) {
    auto list = std::make_shared<std::vector<AddonPageDataKeys>>();
    for (int i = 0; i < 3; ++i) {
        list->push_back(Entry("shared" + std::to_string(i), i));
    }
    std::weak_ptr<std::vector<AddonPageDataKeys>> watched = list;
    auto fill = Storage().SetKeysAsync(list);
    ASSERT_TRUE(RunUntilDone(fill));
    ASSERT_EQ(Storage().Count(), 3u);
    EXPECT_EQ(Storage().Entries().get(), list.get());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(&Storage().At(i).Keys(), &(*list)[i]) << "record " << i;
    }
    list.reset();
    EXPECT_FALSE(watched.expired()) << "the store's records hold the list";
    EXPECT_EQ(NameKeyOf(Storage().At(2)), "v12/shared2/addon_name.txt");
    EXPECT_EQ(Storage().At(2).ImagesCount(), 2);

    {
        std::vector<AddonPageDataKeys> borrowed = {Entry("borrowed", 1)};
        auto copying = Storage().SetKeysAsync(borrowed);
        ASSERT_TRUE(RunUntilDone(copying));
        EXPECT_NE(&Storage().At(0).Keys(), &borrowed[0]);
        borrowed.clear();
    }
    EXPECT_TRUE(watched.expired()) << "the replaced records let the list go";
    ASSERT_EQ(Storage().Count(), 1u);
    EXPECT_EQ(NameKeyOf(Storage().At(0)), "v12/borrowed/addon_name.txt");
    EXPECT_EQ(Storage().At(0).ImagesCount(), 1);
}

}  // namespace
}  // namespace catalogue
