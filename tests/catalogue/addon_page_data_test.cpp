/*
 * Follows a record from its keys to finished values: a loader brings a file into the cache, and a
 * Get method then reads that file in a task that ends with a name, a text or a sprite. Tests about
 * content write the file into the cache first, so the load needs no server; the cancellation test
 * uses answers the server holds back. Loading and reading fail separately: a load can succeed on
 * bytes that the later read rejects. Read errors stay in the returned task and are not logged.
 */
#include "catalogue/addon_page_data.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_from_streaming_assets.h"
#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"
#include "engine/core/cancellation_source.h"
#include "engine/render/decoded_image.h"
#include "loaders/file_loader.h"
#include "loaders/file_loader_from_streaming_assets.h"
#include "loaders/file_loader_restart_on_error.h"
#include "loaders/loader_test_fixture.h"
#include "platform/storage/text_decode_error.h"
#include "support/picture_files.h"

namespace catalogue {
namespace {

using engine::core::CancellationSource;
using engine::core::CancellationToken;
using loaders::LoadStatus;
namespace fs = std::filesystem;
using localization::LanguageId;
using localization::LocalizedString;

// Records over the in-process server; files put into the cache beforehand count as fetched, so
// their loads end inside the call.
class AddonPageDataTest : public loaders::test::LoaderTest {
protected:
    // The number must be from 0 to 3, because the screenshot list below has three entries and is
    // indexed without a check. The other four keys are the same for any number.
    static AddonPageDataKeys Keys(int screenshots) {
        AddonPageDataKeys keys;
        keys.AddonNameFileKey = "v12/addons/sword/addon_name.txt";
        keys.DescriptionKey = "v12/addons/sword/description.txt";
        keys.PreviewImageKey = "v12/addons/sword/icon.png";
        keys.AddonKey = "v12/addons/sword/sword.addonpack";
        for (int i = 0; i < screenshots; ++i) {
            keys.ImageKeys.push_back(ScreenshotKeys()[static_cast<size_t>(i)]);
        }
        return keys;
    }
    // The list is static, so a key that only views its text stays valid after Keys has returned.
    static const std::vector<std::string>& ScreenshotKeys() {
        static const std::vector<std::string> keys = {"v12/addons/sword/scr/0.png",
                                                      "v12/addons/sword/scr/1.png",
                                                      "v12/addons/sword/scr/2.png"};
        return keys;
    }

    // Loads the loader and runs frames until its load has ended.
    LoadStatus LoadNow(loaders::IFileLoader& loader) {
        // An ASSERT macro cannot be used in a function that returns a value, so a load that does
        // not end is recorded by EXPECT and reported as InProgress, without asking an unfinished
        // task for its result.
        auto load = loader.Load();
        EXPECT_TRUE(RunUntilDone(load));
        return load.IsDone() ? load.Result() : LoadStatus::InProgress;
    }

    // Takes the task by reference, so callers keep it in a named variable. Result throws the
    // task's exception if it failed, which makes this helper suited to reads that should succeed.
    template <class T>
    T Await(engine::core::Task<T>& task) {
        EXPECT_TRUE(RunUntilDone(task));
        return task.Result();
    }

    void PutInCache(std::string_view key, std::string_view bytes) {
        // The key serves as a path relative to the cache folder, where the loader looks before it
        // turns to the server.
        Write(CacheFolder() / key, bytes);
    }
};

TEST_F(AddonPageDataTest, AnEntryWithoutScreenshotsHasNoneAndRaisesNothing) {
    AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
    EXPECT_EQ(record.ImagesCount(), 0);
    EXPECT_TRUE(record.ImageLoaders.empty());
    // A bad index is reported in two ways: IsImageLoaded throws at once, while GetImage returns a
    // task that has already failed.
    EXPECT_THROW(record.IsImageLoaded(0), std::out_of_range);
    auto image = record.GetImage(0, {});
    EXPECT_TRUE(image.IsFaulted());
    record.CancelAllImageLoading();  // nothing to cancel
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(AddonPageDataTest, EachScreenshotThatLoadsRaisesItsIndexOnce) {
    AddonPageDataFromServer record(Keys(3), RewardAdType::RewardAd);
    EXPECT_EQ(record.RewardAdType(), RewardAdType::RewardAd);
    std::vector<int32_t> loaded;
    record.OnImageLoaded.Subscribe([&](int32_t index) { loaded.push_back(index); });

    // The bytes are not a real picture. That is enough here, since loading does not decode; only
    // GetImage does.
    PutInCache(ScreenshotKeys()[2], "png");
    PutInCache(ScreenshotKeys()[0], "png");
    EXPECT_EQ(LoadNow(*record.ImageLoaders[2]), LoadStatus::Success);
    EXPECT_EQ(LoadNow(*record.ImageLoaders[0]), LoadStatus::Success);
    // The events follow the order of loading, 2 and then 0, not the order of the indexes.
    // Screenshot 1 was never loaded and raises nothing.
    EXPECT_EQ(loaded, (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(record.IsImageLoaded(0));
    EXPECT_FALSE(record.IsImageLoaded(1));
    EXPECT_TRUE(record.IsImageLoaded(2));
}

TEST_F(AddonPageDataTest, CancellingTheScreenshotsEndsTheirLoadsAndLeavesTheRecordUsable) {
    AddonPageDataFromServer record(Keys(2), RewardAdType::InterAd);
    std::vector<int32_t> loaded;
    record.OnImageLoaded.Subscribe([&](int32_t index) { loaded.push_back(index); });
    // The server takes the request but holds the answer until Release, so both loads are surely
    // unfinished when they are cancelled.
    server.AddHeldBody("/" + ScreenshotKeys()[0], "png");
    server.AddHeldBody("/" + ScreenshotKeys()[1], "png");
    auto first = record.ImageLoaders[0]->Load();
    auto second = record.ImageLoaders[1]->Load();
    // Waits until each request has reached the server. Otherwise the cancel could come before a
    // download had begun, and the test would not cover stopping one.
    ASSERT_TRUE(server.WaitForRequest("/" + ScreenshotKeys()[0], std::chrono::seconds(5)));
    ASSERT_TRUE(server.WaitForRequest("/" + ScreenshotKeys()[1], std::chrono::seconds(5)));

    record.CancelAllImageLoading();
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(first.Result(), LoadStatus::Cancel);
    EXPECT_EQ(second.Result(), LoadStatus::Cancel);
    // A cancelled load ends with a status of its own and does not raise the loaded event.
    EXPECT_TRUE(loaded.empty());

    // The server still holds its answer, so the second attempt gets its file from the cache. Its
    // success shows that a cancel ends only the loads running at that time.
    PutInCache(ScreenshotKeys()[1], "png");
    EXPECT_EQ(LoadNow(*record.ImageLoaders[1]), LoadStatus::Success);
    EXPECT_EQ(loaded, std::vector<int32_t>{1});
    // The answers are released only after the checks, so no result above can have come from them.
    server.Release("/" + ScreenshotKeys()[0]);
    server.Release("/" + ScreenshotKeys()[1]);
}

TEST_F(AddonPageDataTest, TheNameAndDescriptionAreReadFromTheLoadedFiles) {
    AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
    // Languages are stored as numbers: 10 is read as English and 30 as Russian, and the entries
    // keep the order of the file.
    PutInCache(*Keys(0).AddonNameFileKey,
               R"({"Name":[{"Language":10,"Item":"Sword"},{"Language":30,"Item":"Меч"}]})");
    // The text starts with a UTF-8 byte order mark and has a Windows line end between two members;
    // the reader must accept both. The doubled backslash leaves a JSON escape in the file, which
    // becomes a real line break in the description.
    PutInCache(*Keys(0).DescriptionKey,
               "\xEF\xBB\xBF{\"Description\":[{\"Language\":10,\"Item\":\"Sharp.\\nVery.\"}],"
               "\r\n\"Versions\":\"1.20\"}");
    ASSERT_EQ(LoadNow(*record.AddonNameLoader), LoadStatus::Success);
    ASSERT_EQ(LoadNow(*record.AddonTextFillLoader), LoadStatus::Success);

    auto nameTask = record.GetAddonName({});
    AddonName name = Await(nameTask);
    EXPECT_EQ(name.Name, (std::vector<LocalizedString>{{LanguageId::English, "Sword"},
                                                       {LanguageId::Russian, "Меч"}}));
    auto fillTask = record.GetAddonTextFill({});
    AddonTextFill fill = Await(fillTask);
    EXPECT_EQ(fill.Description,
              (std::vector<LocalizedString>{{LanguageId::English, "Sharp.\nVery."}}));
    EXPECT_EQ(fill.Versions, "1.20");
    EXPECT_TRUE(fill.IsVersionsExist());
}

TEST_F(AddonPageDataTest, ACancelledNameReadFailsWithTheCancellationAndGivesNoName) {
    AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
    PutInCache(*Keys(0).AddonNameFileKey, R"({"Name":[{"Language":10,"Item":"Sword"}]})");
    ASSERT_EQ(LoadNow(*record.AddonNameLoader), LoadStatus::Success);
    CancellationSource source;
    // The token is cancelled before the read begins and the file is already loaded, so the
    // cancellation is the only possible cause of the failure.
    source.Cancel();
    auto name = record.GetAddonName(source.Token());
    ASSERT_TRUE(RunUntilDone(name));
    // A cancelled read ends as canceled, which is a state apart from faulted, and leaves no log
    // entry.
    EXPECT_TRUE(name.IsCanceled());
    EXPECT_THROW(name.Result(), engine::core::OperationCanceledError);
    EXPECT_EQ(log.Count(), 0u);
}

// Bad files fail only their own task and nothing is logged; a file that arrived but cannot be
// read leaves the cache, so the next load fetches it again (a portal's login page stored as the
// name file must not stay the name for good).
TEST_F(AddonPageDataTest, BadOrMissingFilesFailTheReadWithAClearErrorAndChangeNothingElse) {
    // The cases go from a file that is absent, through text that is not JSON and JSON of the wrong
    // shape, to a file rejected for its size. The last one is valid JSON: 1048576 spaces and 24
    // characters around them make 1048600 bytes, just over the limit.
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: the file is not loaded
        const char* message;
    } cases[] = {
        {"not loaded", std::nullopt, "The name file is not loaded yet"},
        {"not JSON", std::string("Sword"), "addon name file: not valid JSON"},
        {"wrong shape", std::string(R"({"Name":"Sword"})"), "Name: expected an array"},
        {"a language twice", std::string(R"({"Name":[{"Language":10},{"Language":10}]})"),
         "named twice"},
        {"not UTF-8", std::string("{\"Name\":[{\"Language\":10,\"Item\":\"\xFF\"}]}"), ""},
        {"too large to read, valid as it is",
         R"({"Name":[],"padding":")" + std::string(ContentFileParser::MaxFileBytes, ' ') + "\"}",
         "bytes, more than the 1048576 a name or description file may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh record, so the loaded state of one case cannot reach the next.
        AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
        if (c.content) {
            PutInCache(*Keys(0).AddonNameFileKey, *c.content);
            // Even bad content loads with Success, because the loader only brings the file; the
            // read below is what parses it.
            ASSERT_EQ(LoadNow(*record.AddonNameLoader), LoadStatus::Success);
        }
        auto name = record.GetAddonName({});
        ASSERT_TRUE(RunUntilDone(name));
        ASSERT_TRUE(name.IsFaulted());
        std::string what = engine::core::Log::Describe(name.Exception());
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        // The failed read has undone the load: the loader no longer counts as loaded and the file
        // is gone from the cache. For the case without a file both were so from the start.
        EXPECT_FALSE(record.AddonNameLoader->IsLoaded());
        EXPECT_FALSE(fs::exists(CacheFolder() / *Keys(0).AddonNameFileKey));
        if (c.content) {
            // The server now offers a good file. As the cache entry is gone, the next load has to
            // fetch it, and the same record then gives the right name.
            server.AddBody("/" + std::string(*Keys(0).AddonNameFileKey),
                           R"({"Name":[{"Language":10,"Item":"Sword"}]})");
            ASSERT_EQ(LoadNow(*record.AddonNameLoader), LoadStatus::Success);
            auto again = record.GetAddonName({});
            EXPECT_EQ(Await(again).Name,
                      (std::vector<LocalizedString>{{LanguageId::English, "Sword"}}));
            std::error_code ignored;
            // Removes the good file so that the next case starts with an empty cache. The overload
            // with an error code does not throw if the removal fails.
            fs::remove(CacheFolder() / *Keys(0).AddonNameFileKey, ignored);
        }
    }
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(AddonPageDataTest, PicturesAreReadThroughTheSpriteLoader) {
    AddonPageDataFromServer record(Keys(1), RewardAdType::InterAd);
    // These must be real pictures, since the Get methods decode them. The two sizes differ, so a
    // sprite read from the wrong file would show in the width.
    testing_support::PictureFiles::WritePng(CacheFolder() / *Keys(1).PreviewImageKey, 64, 36);
    testing_support::PictureFiles::WritePng(CacheFolder() / ScreenshotKeys()[0], 192, 108);
    ASSERT_EQ(LoadNow(*record.PreviewImageLoader), LoadStatus::Success);
    ASSERT_EQ(LoadNow(*record.ImageLoaders[0]), LoadStatus::Success);

    auto preview = record.GetPreviewImage({});
    engine::render::SpritePtr previewSprite = Await(preview);
    ASSERT_TRUE(previewSprite);
    EXPECT_EQ(previewSprite->Width(), 64);
    EXPECT_EQ(previewSprite->Height(), 36);
    auto screenshot = record.GetImage(0, {});
    engine::render::SpritePtr screenshotSprite = Await(screenshot);
    ASSERT_TRUE(screenshotSprite);
    EXPECT_EQ(screenshotSprite->Width(), 192);

    // A picture file that cannot be decoded fails its task.
    Write(CacheFolder() / ScreenshotKeys()[0], "not a picture");
    // The file was overwritten after its load, and the loader was not asked again. The error shows
    // that GetImage reads the file anew on each call and does not keep the earlier sprite.
    auto broken = record.GetImage(0, {});
    ASSERT_TRUE(RunUntilDone(broken));
    EXPECT_THROW(broken.Result(), engine::render::ImageDecodeError);
}

TEST_F(AddonPageDataTest, ServerRecordsRestartEveryLoaderButTheDownloadableFile) {
    AddonPageDataFromServer record(Keys(2), RewardAdType::InterAd);
    // Gives the key behind a loader and puts "plain " before it when the loader is not wrapped for
    // retrying, so one comparison checks both the key and the wrapping.
    auto keyOf = [](loaders::IFileLoader& loader) -> std::string {
        auto* restarting = dynamic_cast<loaders::FileLoaderRestartOnError*>(&loader);
        if (restarting == nullptr) {
            return "plain " + dynamic_cast<loaders::FileLoader&>(loader).FileKey();
        }
        return dynamic_cast<loaders::FileLoader&>(restarting->Wrapped()).FileKey();
    };
    // Keys(0) serves for comparison although the record was made from Keys(2), because only the
    // screenshots depend on the number.
    EXPECT_EQ(keyOf(*record.AddonNameLoader), *Keys(0).AddonNameFileKey);
    EXPECT_EQ(keyOf(*record.PreviewImageLoader), *Keys(0).PreviewImageKey);
    EXPECT_EQ(keyOf(*record.AddonTextFillLoader), *Keys(0).DescriptionKey);
    EXPECT_EQ(keyOf(*record.ImageLoaders[0]), ScreenshotKeys()[0]);
    EXPECT_EQ(keyOf(*record.ImageLoaders[1]), ScreenshotKeys()[1]);
    // The downloadable file alone has no wrapper, so a failed download of it is not started again
    // by itself.
    EXPECT_EQ(keyOf(*record.AddonLoader), "plain " + std::string(*Keys(0).AddonKey));
    auto* restarting =
        dynamic_cast<loaders::FileLoaderRestartOnError*>(record.AddonNameLoader.get());
    // This is the pause before the first retry, read while no load has failed yet.
    EXPECT_EQ(restarting->CooldownBeforeNextRequest(), 1);
}

TEST_F(AddonPageDataTest, PackagedRecordsCopyTheirFilesFromThePackagedFolder) {
    AddonPageDataFromStreamingAssets record(Keys(1), RewardAdType::InterAd);
    // The file goes into the packaged folder under the same key a server record would use, and the
    // cache stays empty, so the load has to copy it. Language 34 is read as Spanish.
    Write(AssetsFolder() / *Keys(1).AddonNameFileKey,
          R"({"Name":[{"Language":34,"Item":"Espada"}]})");
    Write(AssetsFolder() / ScreenshotKeys()[0], "png");
    std::vector<int32_t> loaded;
    record.OnImageLoaded.Subscribe([&](int32_t index) { loaded.push_back(index); });
    // The downloadable file is unwrapped here too: the cast to the packaged loader succeeds
    // directly on AddonLoader.
    EXPECT_NE(dynamic_cast<loaders::FileLoaderFromStreamingAssets*>(record.AddonLoader.get()),
              nullptr);

    ASSERT_EQ(LoadNow(*record.AddonNameLoader), LoadStatus::Success);
    auto nameTask = record.GetAddonName({});
    EXPECT_EQ(Await(nameTask).Name,
              (std::vector<LocalizedString>{{LanguageId::Spanish, "Espada"}}));
    // Packaged screenshots raise the same event with their index as those from the server, so a
    // subscriber need not know where a record's files come from.
    ASSERT_EQ(LoadNow(*record.ImageLoaders[0]), LoadStatus::Success);
    EXPECT_EQ(loaded, std::vector<int32_t>{0});
}

}  // namespace
}  // namespace catalogue
