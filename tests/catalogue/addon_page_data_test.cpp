/*
 * Checks how a catalogue record hands out loaders for its files and turns the loaded files into
 * names, texts and pictures. A test builds a record from Keys, asks it for a loader, holds that
 * loader while LoadNow runs it to its end, and then reads through the record's Get methods.
 * Holding it matters, because a read fails once no loader holds the file. Files come from the
 * in-process server, the cache folder or the packaged folder, and held server bodies stop a
 * transfer midway. Many tests end by checking that nothing was logged, since a failure is meant to
 * stay in its own task.
 */
#include "catalogue/addon_page_data.h"

#include <gtest/gtest.h>

#include <memory>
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
#include "loaders/file_sha256.h"
#include "loaders/loader_extensions.h"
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
    // Takes 0 to 3 screenshots, as ScreenshotKeys has three entries and is indexed unchecked. Each
    // call gives a fresh entry, so a test can change its copy or call this again just to look up a
    // key.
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
    static const std::vector<std::string>& ScreenshotKeys() {
        // Static, so the text stays in place for the whole run: an entry's keys may be views, and
        // a record made from them must not outlive their text.
        static const std::vector<std::string> keys = {"v12/addons/sword/scr/0.png",
                                                      "v12/addons/sword/scr/1.png",
                                                      "v12/addons/sword/scr/2.png"};
        return keys;
    }

    // Loads the loader and runs frames until its load has ended.
    LoadStatus LoadNow(loaders::IFileLoader& loader) {
        auto load = loader.Load();
        EXPECT_TRUE(RunUntilDone(load));
        // A load that did not end has already failed the expectation above; InProgress then keeps
        // the code from asking an unfinished task for its result.
        return load.IsDone() ? load.Result() : LoadStatus::InProgress;
    }

    template <class T>
    T Await(engine::core::Task<T>& task) {
        EXPECT_TRUE(RunUntilDone(task));
        // Result throws the task's own error if it failed, so this suits reads that should
        // succeed; tests of failures look at IsFaulted or expect the throw.
        return task.Result();
    }

    // The key doubles as the path below the cache folder, which is where the loaders look for the
    // file.
    void PutInCache(std::string_view key, std::string_view bytes) {
        Write(CacheFolder() / key, bytes);
    }
};

TEST_F(AddonPageDataTest, AnEntryWithoutScreenshotsHasNoneAndRaisesNothing) {
    AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
    EXPECT_EQ(record.ImagesCount(), 0);
    // An index outside the list is reported in two ways: these two throw inside the call, while
    // GetImage returns a task that has failed, so its caller meets the error when it takes the
    // result.
    EXPECT_THROW(record.ImageLoader(0), std::out_of_range);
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

    // Screenshot 1 is left out on purpose, and the others are loaded last one first. The expected
    // {2, 0} thus shows that indices are raised in the order the loads end, not in list order, and
    // that nothing is raised for a file that was not loaded.
    PutInCache(ScreenshotKeys()[2], "png");
    PutInCache(ScreenshotKeys()[0], "png");
    auto third = record.ImageLoader(2);
    auto first = record.ImageLoader(0);
    EXPECT_EQ(LoadNow(*third), LoadStatus::Success);
    EXPECT_EQ(LoadNow(*first), LoadStatus::Success);
    EXPECT_EQ(loaded, (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(record.IsImageLoaded(0));
    EXPECT_FALSE(record.IsImageLoaded(1));
    EXPECT_TRUE(record.IsImageLoaded(2));
}

TEST_F(AddonPageDataTest, CancellingTheScreenshotsEndsTheirLoadsAndLeavesTheRecordUsable) {
    AddonPageDataFromServer record(Keys(2), RewardAdType::InterAd);
    std::vector<int32_t> loaded;
    record.OnImageLoaded.Subscribe([&](int32_t index) { loaded.push_back(index); });
    // A held body keeps its request open until Release, so neither load can end on its own before
    // it is cancelled.
    server.AddHeldBody("/" + ScreenshotKeys()[0], "png");
    server.AddHeldBody("/" + ScreenshotKeys()[1], "png");
    auto firstLoader = record.ImageLoader(0);
    auto secondLoader = record.ImageLoader(1);
    auto first = firstLoader->Load();
    auto second = secondLoader->Load();
    // Both requests must have reached the server before the cancel, or the test might cancel loads
    // that had not begun their transfer.
    ASSERT_TRUE(server.WaitForRequest("/" + ScreenshotKeys()[0], std::chrono::seconds(5)));
    ASSERT_TRUE(server.WaitForRequest("/" + ScreenshotKeys()[1], std::chrono::seconds(5)));

    record.CancelAllImageLoading();
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(first.Result(), LoadStatus::Cancel);
    EXPECT_EQ(second.Result(), LoadStatus::Cancel);
    EXPECT_TRUE(loaded.empty());

    // The same loader is used again after its cancelled load. With the file now in the cache it
    // succeeds and raises index 1, so the cancel has broken neither the loader nor its link to the
    // record.
    PutInCache(ScreenshotKeys()[1], "png");
    EXPECT_EQ(LoadNow(*secondLoader), LoadStatus::Success);
    EXPECT_EQ(loaded, std::vector<int32_t>{1});
    // Lets the server finish the two requests it is still holding.
    server.Release("/" + ScreenshotKeys()[0]);
    server.Release("/" + ScreenshotKeys()[1]);
}

// A record holds no loader of its own: each is made when asked for, shared while held and let
// go with its last holder; the cache still saves the next one its transfer.
TEST_F(AddonPageDataTest, LoadersAreMadeWhenAskedForAndGoWithTheirLastHolder) {
    AddonPageDataFromServer record(Keys(2), RewardAdType::InterAd);
    // Building the record makes no loaders; the count rises with the first one asked for.
    EXPECT_EQ(record.LiveLoaderCount(), 0u);
    const std::string route = "/" + std::string(*Keys(0).AddonNameFileKey);
    server.AddBody(route, R"({"Name":[{"Language":10,"Item":"Sword"}]})");
    auto loader = record.AddonNameLoader();
    EXPECT_EQ(record.AddonNameLoader(), loader) << "one loader while it is held";
    EXPECT_EQ(record.LiveLoaderCount(), 1u);
    // Asking for a loader does not start a load.
    EXPECT_FALSE(loader->IsLoaded());
    ASSERT_EQ(LoadNow(*loader), LoadStatus::Success);
    auto name = record.GetAddonName({});
    EXPECT_EQ(Await(name).Name, (std::vector<LocalizedString>{{LanguageId::English, "Sword"}}));

    // A weak pointer watches the loader without being a holder itself, so the reset below drops
    // the last reference.
    std::weak_ptr<loaders::IFileLoader> gone = loader;
    loader.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(record.LiveLoaderCount(), 0u);
    // The file is still in the cache here, yet the read fails: it goes through a live loader and
    // does not look in the folder by itself.
    auto unread = record.GetAddonName({});
    ASSERT_TRUE(RunUntilDone(unread));
    EXPECT_TRUE(unread.IsFaulted()) << "no loader holds the file any more";

    // A new loader takes the cached file as loaded: no transfer, no loading state.
    auto again = record.AddonNameLoader();
    EXPECT_TRUE(again->IsLoaded());
    ASSERT_EQ(LoadNow(*again), LoadStatus::Success);
    // One request in all, although two loaders have loaded the file: the second was served from
    // the cache.
    EXPECT_EQ(server.RequestCount(route), 1u);
}

// Two entries naming one file get one loader between them: their loads join instead of fetching
// the file twice into the same path side by side, and each raises its own screenshot index.
TEST_F(AddonPageDataTest, RecordsSharingAKeyShareItsLoaderAndItsDownload) {
    AddonPageDataKeys other = Keys(0);
    // The shared picture is number 1 here and number 0 in the first record. One finished download
    // must therefore raise "first 0" and "second 1"; an index kept per file instead of per record
    // would come out wrong for one of them.
    other.ImageKeys = {ScreenshotKeys()[2], ScreenshotKeys()[0]};
    AddonPageDataFromServer first(Keys(1), RewardAdType::InterAd);
    AddonPageDataFromServer second(other, RewardAdType::RewardAd);
    std::vector<std::string> raised;
    first.OnImageLoaded.Subscribe(
        [&](int32_t i) { raised.push_back("first " + std::to_string(i)); });
    second.OnImageLoaded.Subscribe(
        [&](int32_t i) { raised.push_back("second " + std::to_string(i)); });

    const std::string path = "/" + ScreenshotKeys()[0];
    // Held, so that the first load is still running when the second is asked for and has something
    // to join.
    server.AddHeldBody(path, "png");
    auto firstLoader = first.ImageLoader(0);
    auto secondLoader = second.ImageLoader(1);
    ASSERT_EQ(firstLoader, secondLoader);
    // Number 0 of the second record names another file, so it gets another loader: sharing goes by
    // key, not by position.
    EXPECT_NE(second.ImageLoader(0), secondLoader);
    auto firstLoad = loaders::LoaderExtensions::LoadOrJoin(*firstLoader, [] { return true; });
    auto secondLoad = loaders::LoaderExtensions::LoadOrJoin(*secondLoader, [] { return true; });
    ASSERT_TRUE(server.WaitForRequest(path, std::chrono::seconds(5)));
    server.Release(path);
    ASSERT_TRUE(RunUntilDone(firstLoad));
    ASSERT_TRUE(RunUntilDone(secondLoad));
    EXPECT_EQ(firstLoad.Result(), LoadStatus::Success);
    EXPECT_EQ(secondLoad.Result(), LoadStatus::Success);
    // The single request is the proof of joining; two loads side by side would also have ended in
    // Success.
    EXPECT_EQ(server.RequestCount(path), 1u);
    EXPECT_TRUE(first.IsImageLoaded(0));
    EXPECT_TRUE(second.IsImageLoaded(1));
    EXPECT_EQ(raised, (std::vector<std::string>{"first 0", "second 1"}));
    EXPECT_EQ(log.Count(), 0u);
}

// A view may keep a loader after its record is gone (a new catalogue replaced it): the loader
// still works and the gone record raises nothing.
TEST_F(AddonPageDataTest, ALoaderOutlivingItsRecordRaisesNothingForIt) {
    // Declared outside the block so that it outlives the record, which is destroyed at the closing
    // brace.
    std::shared_ptr<loaders::IFileLoader> loader;
    {
        AddonPageDataFromServer record(Keys(1), RewardAdType::InterAd);
        record.OnImageLoaded.Subscribe([](int32_t) { ADD_FAILURE() << "raised by a gone record"; });
        loader = record.ImageLoader(0);
    }
    // The file appears only after the record has gone, so the load has to end without it. The
    // handler above fails the test if it is still called.
    PutInCache(ScreenshotKeys()[0], "png");
    EXPECT_EQ(LoadNow(*loader), LoadStatus::Success);
}

// Alike for files found in the cache and for small ones just fetched, whose loaders keep their
// bytes for the read.
TEST_F(AddonPageDataTest, TheNameAndDescriptionAreReadFromTheLoadedFiles) {
    const std::string nameFile =
        R"({"Name":[{"Language":10,"Item":"Sword"},{"Language":30,"Item":"Меч"}]})";
    // Starts with a UTF-8 byte order mark and has a Windows line break between its members, both
    // of which the reader has to accept. The doubled backslash leaves a JSON escape in the file,
    // which is read as a real line feed in "Sharp.\nVery.".
    const std::string descriptionFile =
        "\xEF\xBB\xBF{\"Description\":[{\"Language\":10,\"Item\":\"Sharp.\\nVery.\"}],"
        "\r\n\"Versions\":\"1.20\"}";
    for (bool isFetched : {false, true}) {
        SCOPED_TRACE(isFetched ? "fetched" : "in the cache");
        std::error_code ignored;
        // Empties the cache between the passes. Otherwise the second pass would find the files of
        // the first and fetch nothing.
        fs::remove_all(CacheFolder(), ignored);
        for (const auto& [key, bytes] : {std::pair{*Keys(0).AddonNameFileKey, nameFile},
                                         std::pair{*Keys(0).DescriptionKey, descriptionFile}}) {
            if (isFetched) {
                server.AddBody("/" + std::string(key), bytes);
            } else {
                PutInCache(key, bytes);
            }
        }
        AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
        auto nameLoader = record.AddonNameLoader();
        auto descriptionLoader = record.AddonTextFillLoader();
        ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
        ASSERT_EQ(LoadNow(*descriptionLoader), LoadStatus::Success);
        // Only a fetched file leaves its bytes with the loader; one found in the cache has none to
        // offer and has to be read from disk.
        ASSERT_EQ(nameLoader->LoadedBody() != nullptr, isFetched);

        auto nameTask = record.GetAddonName({});
        // Asked before any frame is run, so it tells the two ways apart: kept bytes give a
        // finished task at once, a file on disk needs further frames.
        EXPECT_EQ(nameTask.IsDone(), isFetched) << "a kept body is read inside the call";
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
}

TEST_F(AddonPageDataTest, ACancelledNameReadFailsWithTheCancellationAndGivesNoName) {
    AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
    PutInCache(*Keys(0).AddonNameFileKey, R"({"Name":[{"Language":10,"Item":"Sword"}]})");
    auto nameLoader = record.AddonNameLoader();
    // The file is loaded and valid, which leaves the cancelled token as the only reason for the
    // read to fail.
    ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
    CancellationSource source;
    // Cancelled before the read starts, so this covers a token that is already cancelled when
    // passed in.
    source.Cancel();
    auto name = record.GetAddonName(source.Token());
    ASSERT_TRUE(RunUntilDone(name));
    EXPECT_TRUE(name.IsCanceled());
    // Taking the result throws the cancellation error, so a caller cannot mistake a cancelled read
    // for an empty name.
    EXPECT_THROW(name.Result(), engine::core::OperationCanceledError);
    EXPECT_EQ(log.Count(), 0u);
}

// Bad files fail only their own task and nothing is logged; a file that arrived but cannot be
// read leaves the cache, so the next load fetches it again (a portal's login page stored as the
// name file must not stay the name for good).
TEST_F(AddonPageDataTest, BadOrMissingFilesFailTheReadWithAClearErrorAndChangeNothingElse) {
    // The message is a part of the expected error text, not the whole. In the last case 24
    // characters of valid JSON surround MaxFileBytes spaces, so the file is 24 bytes over the
    // limit and its size is the only thing wrong with it.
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
    // Each file found in the cache, and fetched (a small one's bytes kept by its loader).
    std::vector<std::pair<size_t, bool>> runs;
    // The case without content has nothing to fetch and runs once, the other five run twice: 1 + 5
    // * 2 = 11 runs.
    for (size_t i = 0; i < std::size(cases); ++i) {
        runs.emplace_back(i, false);
        if (cases[i].content) {
            runs.emplace_back(i, true);
        }
    }
    for (const auto& [index, isFetched] : runs) {
        const auto& c = cases[index];
        SCOPED_TRACE(std::string(c.name) + (isFetched ? ", fetched" : ""));
        AddonPageDataFromServer record(Keys(0), RewardAdType::InterAd);
        auto nameLoader = record.AddonNameLoader();
        if (c.content && isFetched) {
            server.AddBody("/" + std::string(*Keys(0).AddonNameFileKey), *c.content);
            ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
            // The loader keeps the bytes of a body up to SmallBodyBytes; a larger one has to be
            // read back from disk. The comparison covers both, so the cases may be of any size.
            ASSERT_EQ(nameLoader->LoadedBody() != nullptr,
                      c.content->size() <= loaders::FileLoader::SmallBodyBytes);
        } else if (c.content) {
            PutInCache(*Keys(0).AddonNameFileKey, *c.content);
            ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
        }
        auto name = record.GetAddonName({});
        ASSERT_TRUE(RunUntilDone(name));
        ASSERT_TRUE(name.IsFaulted());
        // The text is taken from the stored exception, since asking for the result would throw it.
        std::string what = engine::core::Log::Describe(name.Exception());
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
        // The loader has to forget the file along with the cache. If it still counted as loaded,
        // the bad file would not be fetched again.
        EXPECT_FALSE(nameLoader->IsLoaded());
        EXPECT_FALSE(fs::exists(CacheFolder() / *Keys(0).AddonNameFileKey));
        if (c.content) {
            // The same route now serves a good file, and the same loader fetches it: a failed read
            // does not spoil the loader for later.
            server.AddBody("/" + std::string(*Keys(0).AddonNameFileKey),
                           R"({"Name":[{"Language":10,"Item":"Sword"}]})");
            ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
            auto again = record.GetAddonName({});
            EXPECT_EQ(Await(again).Name,
                      (std::vector<LocalizedString>{{LanguageId::English, "Sword"}}));
            std::error_code ignored;
            // Removes the good file just fetched, or the next run would find it in the cache
            // instead of meeting its own bad content.
            fs::remove(CacheFolder() / *Keys(0).AddonNameFileKey, ignored);
        }
    }
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(AddonPageDataTest, PicturesAreReadThroughTheSpriteLoader) {
    AddonPageDataFromServer record(Keys(1), RewardAdType::InterAd);
    // The two pictures differ in size, so a preview returned in place of a screenshot would show
    // up in the widths: 64 against 192.
    testing_support::PictureFiles::WritePng(CacheFolder() / *Keys(1).PreviewImageKey, 64, 36);
    testing_support::PictureFiles::WritePng(CacheFolder() / ScreenshotKeys()[0], 192, 108);
    auto previewLoader = record.PreviewImageLoader();
    auto screenshotLoader = record.ImageLoader(0);
    ASSERT_EQ(LoadNow(*previewLoader), LoadStatus::Success);
    ASSERT_EQ(LoadNow(*screenshotLoader), LoadStatus::Success);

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
    // The loader finished with the good picture and its sprite is still held here, so this failure
    // shows that the read decodes what is in the file now and does not hand out the earlier
    // sprite.
    auto broken = record.GetImage(0, {});
    ASSERT_TRUE(RunUntilDone(broken));
    EXPECT_THROW(broken.Result(), engine::render::ImageDecodeError);
}

TEST_F(AddonPageDataTest, ServerRecordsRestartEveryLoaderButTheDownloadableFile) {
    AddonPageDataFromServer record(Keys(2), RewardAdType::InterAd);
    // Looks through the restarting wrapper to the key of the loader inside, and marks a loader
    // without the wrapper with "plain ". One string then checks both the key and the wrapping. The
    // casts to a reference throw if the loader is of some other kind.
    auto keyOf = [](loaders::IFileLoader& loader) -> std::string {
        auto* restarting = dynamic_cast<loaders::FileLoaderRestartOnError*>(&loader);
        if (restarting == nullptr) {
            return "plain " + dynamic_cast<loaders::FileLoader&>(loader).FileKey();
        }
        return dynamic_cast<loaders::FileLoader&>(restarting->Wrapped()).FileKey();
    };
    EXPECT_EQ(keyOf(*record.AddonNameLoader()), *Keys(0).AddonNameFileKey);
    EXPECT_EQ(keyOf(*record.PreviewImageLoader()), *Keys(0).PreviewImageKey);
    EXPECT_EQ(keyOf(*record.AddonTextFillLoader()), *Keys(0).DescriptionKey);
    EXPECT_EQ(keyOf(*record.ImageLoader(0)), ScreenshotKeys()[0]);
    EXPECT_EQ(keyOf(*record.ImageLoader(1)), ScreenshotKeys()[1]);
    EXPECT_EQ(keyOf(*record.AddonLoader()), "plain " + std::string(*Keys(0).AddonKey));
    // The loader has to be held in a variable: the record keeps none alive, so the raw pointer
    // below would dangle if it came from a temporary.
    auto name = record.AddonNameLoader();
    auto* restarting = dynamic_cast<loaders::FileLoaderRestartOnError*>(name.get());
    EXPECT_EQ(restarting->CooldownBeforeNextRequest(), 1);
}

// A small file whose body is not the one its hash in the index names is dropped, and its view
// gets the failure at once rather than a restart every half minute.
TEST_F(AddonPageDataTest, SmallFilesUnlikeTheirIndexHashFailAsDamagedAndAreDropped) {
    const std::string picture = "the bytes the author published";
    const fs::path sample = Root() / "sample";
    // Written outside the cache, just to have a file to take the hash of; the loaders do not see
    // it.
    Write(sample, picture);
    const std::string pictureHash = loaders::FileSha256(sample);
    // As long as a SHA-256 in hex digits, so it has the right form and differs from the body's
    // hash only in value.
    const std::string otherHash(64, '0');
    AddonPageDataKeys keys = Keys(2);
    // The hashes stand in a fixed order: name, description, preview, then the screenshots. An
    // empty one means that the index names no hash, and that file is accepted as it comes.
    keys.Optional.FileSha256s = {otherHash, std::string_view(), pictureHash, pictureHash,
                                 otherHash};
    for (const std::string& key :
         {std::string(*keys.AddonNameFileKey), std::string(*keys.DescriptionKey),
          std::string(*keys.PreviewImageKey), ScreenshotKeys()[0], ScreenshotKeys()[1]}) {
        // All five files have the same body, so a difference between the rows can come only from
        // their hashes. The body need not be a real name or picture, as loading does not parse it.
        server.AddBody("/" + key, picture);
    }
    AddonPageDataFromServer record(keys, RewardAdType::InterAd);
    struct Row {
        const char* what;
        std::shared_ptr<loaders::IFileLoader> loader;
        // The status the load must end with.
        LoadStatus status;
    };
    // The rows hold their loaders until the end of the test, so the loader of the damaged name
    // file is still alive for the read below.
    const std::vector<Row> rows = {
        {"a name file unlike its hash", record.AddonNameLoader(), LoadStatus::DamagedDownload},
        {"a description without a hash", record.AddonTextFillLoader(), LoadStatus::Success},
        {"a preview like its hash", record.PreviewImageLoader(), LoadStatus::Success},
        {"a screenshot like its hash", record.ImageLoader(0), LoadStatus::Success},
        {"a screenshot unlike its hash", record.ImageLoader(1), LoadStatus::DamagedDownload},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(LoadNow(*row.loader), row.status);
        EXPECT_EQ(row.loader->IsLoaded(), row.status == LoadStatus::Success);
    }
    // A damaged body must not stay in the cache, where a later loader would take it as loaded.
    EXPECT_FALSE(fs::exists(CacheFolder() / *keys.AddonNameFileKey));
    EXPECT_FALSE(fs::exists(CacheFolder() / ScreenshotKeys()[1]));
    // The first mismatch leads to one more request, in case the transfer was at fault; the second
    // ends the load.
    EXPECT_EQ(server.RequestCount("/" + ScreenshotKeys()[1]), 2u) << "asked twice, then failed";
    // The page's read of a failed name gives the error, not a name.
    auto name = record.GetAddonName(CancellationToken());
    EXPECT_TRUE(RunUntilDone(name));
    EXPECT_TRUE(name.IsFaulted());
}

TEST_F(AddonPageDataTest, PackagedRecordsCopyTheirFilesFromThePackagedFolder) {
    AddonPageDataFromStreamingAssets record(Keys(1), RewardAdType::InterAd);
    // The files go into the packaged folder only; the server has none of them, so a successful
    // load must have copied them from there.
    Write(AssetsFolder() / *Keys(1).AddonNameFileKey,
          R"({"Name":[{"Language":34,"Item":"Espada"}]})");
    Write(AssetsFolder() / ScreenshotKeys()[0], "png");
    std::vector<int32_t> loaded;
    record.OnImageLoaded.Subscribe([&](int32_t index) { loaded.push_back(index); });
    // The cast goes straight to the packaged loader, so the downloadable file has no restarting
    // wrapper here either.
    EXPECT_NE(dynamic_cast<loaders::FileLoaderFromStreamingAssets*>(record.AddonLoader().get()),
              nullptr);

    auto nameLoader = record.AddonNameLoader();
    ASSERT_EQ(LoadNow(*nameLoader), LoadStatus::Success);
    auto nameTask = record.GetAddonName({});
    EXPECT_EQ(Await(nameTask).Name,
              (std::vector<LocalizedString>{{LanguageId::Spanish, "Espada"}}));
    // The temporary loader lives until LoadNow has returned, which is long enough for its load to
    // end and raise the index.
    ASSERT_EQ(LoadNow(*record.ImageLoader(0)), LoadStatus::Success);
    EXPECT_EQ(loaded, std::vector<int32_t>{0});
}

}  // namespace
}  // namespace catalogue
