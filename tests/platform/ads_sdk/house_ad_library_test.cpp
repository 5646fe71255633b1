/*
 * These tests read house ads from real folders: the packaged one, scratch folders with faulty
 * JSON, and a copy whose picture is spoilt halfway. LoadFromFolder() throws on a fault, whereas
 * Instance() reads the folder given to SetFolder(), logs an error and yields an empty library. The
 * folder and the instance are static state, so a test sets the folder, clears the instance to
 * force a new read, and clears both again at its end.
 */
#include "platform/ads_sdk/house_ad_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "sdk_test_engine.h"

namespace platform::ads_sdk {
namespace {

// ADDON_ASSETS_DIR must be set in the environment: getenv() gives null for a missing variable, and
// a path cannot be built from that.
std::filesystem::path PackagedFolder() {
    return std::filesystem::path(std::getenv("ADDON_ASSETS_DIR")) / "ads";
}

// A scratch folder with a creatives file and, when asked, a copy of one packaged picture.
class ScratchFolder {
public:
    // Process ID and counter keep the names apart, both between test processes running side by
    // side and between the folders of one run: the second folder of process 4242 is
    // "house-ads-4242-2".
    explicit ScratchFolder(const std::string& json) {
        _path = std::filesystem::temp_directory_path() /
                ("house-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++_count));
        std::filesystem::create_directories(_path);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(_path / "creatives.json") << json;
        std::filesystem::copy_file(PackagedFolder() / "close.png", _path / "close.png");
    }
    ~ScratchFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    // Shared by every folder of the process and raised before use, so the first name ends in 1.
    static inline int _count = 0;
    std::filesystem::path _path;
};

TEST(HouseAdLibraryTest, ThePackagedCreativesLoadWithTheirPicturesAndFourLanguages) {
    auto library = HouseAdLibrary::LoadFromFolder(PackagedFolder());
    ASSERT_GE(library->Count(), 4u);
    ASSERT_NE(library->AdChoicesLogo(), nullptr);
    ASSERT_NE(library->CloseIcon(), nullptr);
    for (size_t i = 0; i < library->Count(); ++i) {
        const HouseAdCreative& creative = library->At(i);
        SCOPED_TRACE(creative.name);
        ASSERT_NE(creative.icon, nullptr);
        EXPECT_EQ(creative.icon->Width(), creative.icon->Height());
        ASSERT_NE(creative.image, nullptr);
        // Cross-multiplied to test for 16:9 in whole numbers, without rounding: 1280 x 720 gives
        // 11520 on both sides.
        EXPECT_EQ(creative.image->Width() * 9, creative.image->Height() * 16);
        ASSERT_NE(creative.banner, nullptr);
        // The same for 320:50, so a banner of 640 x 100 passes with 32000 on both sides.
        EXPECT_EQ(creative.banner->Width() * 50, creative.banner->Height() * 320);
        for (const char* language : {"en", "ru", "pt", "es"}) {
            // A headline may be met by the English fallback; the body and the call to action below
            // need an entry of their own in each language.
            EXPECT_FALSE(HouseAdCreative::TextIn(creative.headline, language).empty());
            EXPECT_EQ(creative.body.count(language), 1u) << language;
            EXPECT_EQ(creative.callToAction.count(language), 1u) << language;
        }
    }
}

TEST(HouseAdLibraryTest, TextsFallBackToEnglishThenToNothing) {
    HouseAdCreative::Texts texts{{"en", "Hello"}, {"ru", "Привет"}};
    EXPECT_EQ(HouseAdCreative::TextIn(texts, "ru"), "Привет");
    // There is no Spanish text, so the English one stands in; the empty map below has no English
    // either and gives an empty string.
    EXPECT_EQ(HouseAdCreative::TextIn(texts, "es"), "Hello");
    EXPECT_EQ(HouseAdCreative::TextIn({}, "es"), "");
}

TEST(HouseAdLibraryTest, FaultyFilesGiveAnErrorThatNamesTheFileAndTheFault) {
    struct Case {
        const char* json;
        // A part of the expected message, not the whole of it.
        const char* fault;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "the document must be an object"},
        {R"({"creatives": {}})", "creatives must be an array"},
        {R"({"creatives": [{"name": "x"}]})", "creative \"x\" has no headline"},
        {R"({"creatives": [{"headline": {"en": 3}}]})", "headline.en must be a string"},
        {R"({"closeIcon": "missing.png"})", "closeIcon \"missing.png\""},
        {R"({"closeIcon": "../close.png"})", "must name a picture inside the folder"},
        {R"({"creatives": [{"headline": {"en": "a"}, "accent": "blue"}]})", "is not a colour"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        ScratchFolder folder(test.json);
        try {
            HouseAdLibrary::LoadFromFolder(folder.Path());
            // Reached only when the load did not throw. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            std::string message = error.what();
            // The message has to name the file as well as the fault, so that whoever edits the
            // creatives can find the place.
            EXPECT_NE(message.find("creatives.json"), std::string::npos) << message;
            EXPECT_NE(message.find(test.fault), std::string::npos) << message;
        }
    }
}

TEST(HouseAdLibraryTest, AFolderThatCannotBeReadGivesAnEmptyLibraryAndAnErrorEntry) {
    engine::core::LogCapture log;
    HouseAdLibrary::SetFolder("/nonexistent/house-ads");
    // Without this an instance made earlier would be returned and the new folder never read.
    HouseAdLibrary::SetInstance(nullptr);
    EXPECT_EQ(HouseAdLibrary::Instance().Count(), 0u);
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "cannot be read"), 1u);
    // Static state outlives the test, so later tests must not inherit the missing folder.
    HouseAdLibrary::SetFolder({});
    HouseAdLibrary::SetInstance(nullptr);
}

// Decoded ahead on a worker, the pictures are what the library is made of: a picture spoilt on
// disk after that still comes out whole, with its size, and the rest is as a plain read gives.
class HouseAdLibraryAheadTest : public testing::SdkTest {};

TEST_F(HouseAdLibraryAheadTest, PicturesDecodedAheadAreTheOnesTheLibraryUses) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("house-ads-ahead-" + std::to_string(::getpid()));
    // A folder left by an interrupted run with the same process ID would make the copy fail on
    // files that exist already.
    std::filesystem::remove_all(folder);
    // Without the recursive option only the files directly in the folder are copied, not the
    // contents of subfolders.
    std::filesystem::copy(PackagedFolder(), folder);
    HouseAdLibrary::SetFolder(folder);
    // SetUp() has installed the small library of solid pictures; it has to go, or Instance() would
    // return that one.
    HouseAdLibrary::SetInstance(nullptr);
    auto ahead = HouseAdLibrary::DecodePicturesAhead();
    // The worker decodes in real time, while frames take none.
    for (int wait = 0; wait < 5000 && !ahead.IsDone(); ++wait) {
        // At most 5000 waits of at least a millisecond each, so a worker that never finishes fails
        // the check below instead of hanging the test.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrame();
    }
    ASSERT_TRUE(ahead.IsDone());
    EXPECT_TRUE(ahead.IsCompletedSuccessfully());
    // Read while the files are still whole, as the measure for the sizes below. It must not use up
    // the pictures decoded ahead, which Instance() still needs.
    const auto plain = HouseAdLibrary::LoadFromFolder(folder);
    std::ofstream(folder / "close.png", std::ios::trunc) << "not a picture";

    engine::core::LogCapture log;
    // The library is built here, after close.png was overwritten, so reading that file from disk
    // now would log an error.
    const HouseAdLibrary& library = HouseAdLibrary::Instance();
    EXPECT_EQ(log.Count(engine::core::LogLevel::Error), 0u);
    ASSERT_NE(library.CloseIcon(), nullptr);
    EXPECT_EQ(library.CloseIcon()->Width(), plain->CloseIcon()->Width());
    EXPECT_EQ(library.CloseIcon()->Height(), plain->CloseIcon()->Height());
    ASSERT_EQ(library.Count(), plain->Count());
    for (size_t i = 0; i < library.Count(); ++i) {
        SCOPED_TRACE(library.At(i).name);
        ASSERT_NE(library.At(i).image, nullptr);
        EXPECT_EQ(library.At(i).image->Width(), plain->At(i).image->Width());
        EXPECT_EQ(library.At(i).banner->Height(), plain->At(i).banner->Height());
    }

    // Each picture is taken once: a fresh read decodes the files as they are now.
    HouseAdLibrary::SetInstance(nullptr);
    // One unreadable picture costs the whole library, not just its own creative.
    EXPECT_EQ(HouseAdLibrary::Instance().Count(), 0u);
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error, "close.png"), 1u);
    HouseAdLibrary::SetFolder({});
    HouseAdLibrary::SetInstance(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::ads_sdk
