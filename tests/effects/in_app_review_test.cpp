#include "effects/in_app_review.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects/store_page_settings.h"
#include "effects_test.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "platform/review/review_manager.h"
#include "platform/shell/shell.h"
#include "platform/storage/app_folders.h"

namespace effects {
namespace {

using engine::core::LogLevel;
using platform::review::ReviewManager;
using platform::review::ReviewSettings;
using platform::shell::Shell;

// The address expected while a test leaves the asset folder alone; after UseSettingsFile the
// address comes from that test's own JSON instead.
const std::string PackagedStorePage =
    "https://play.google.com/store/apps/details?id=com.plovermark.addoncatalogue";

class InAppReviewTest : public testing::EffectsTest {
protected:
    // The review stand-in, the shell's record, the folders and the store address belong to the
    // fixture's app context.
    void SetUp() override { Shell::SetMode(platform::shell::ShellMode::Record); }
    // The path stays empty unless UseSettingsFile ran, so the other tests delete nothing. The
    // error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        if (!assets.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(assets, ignored);
        }
    }

    // One frame count serves both steps: with 2, the request ends on frame 2 and the launch on
    // frame 4.
    static void Configure(bool isRequestSuccessful, bool isLaunchSuccessful, int frames) {
        ReviewSettings review;
        review.isRequestSuccessful = isRequestSuccessful;
        review.isLaunchSuccessful = isLaunchSuccessful;
        review.framesToComplete = frames;
        ReviewManager::Configure(review);
    }

    // An asset folder of its own whose review settings file holds `json`.
    std::filesystem::path UseSettingsFile(const std::string& json) {
        assets = std::filesystem::temp_directory_path() /
                 ("addon-effects-review-" + std::to_string(getpid()));
        std::filesystem::create_directories(assets / "settings");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before anything reads it. A second call in the same test overwrites the first text.
        std::ofstream(assets / "settings" / "review.json", std::ios::trunc) << json;
        platform::storage::AppFolderOptions options;
        options.assetsDir = assets;
        platform::storage::AppFolders::Instance().Configure(options);
        // Reset only after the folder has changed, so that the next lookup builds the address from
        // the new file.
        InAppReview::ResetAppBundleUrl();
        return assets / "settings" / "review.json";
    }

    std::filesystem::path assets;
};

TEST_F(InAppReviewTest, TheFirstTapRunsTheInAppFlowAndEveryLaterTapOpensTheStorePage) {
    Configure(true, true, 2);
    InAppReview::RateUs();
    // Written before the flow runs, whatever the user then does in the dialog.
    EXPECT_EQ(settings->GetInt(InAppReview::UserRatedUsKey), 1);
    // The request goes out within the tap itself, before any frame has run.
    EXPECT_EQ(ReviewManager::RequestedFlowCount(), 1);
    harness.RunFrame();
    EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 0);  // the request is not done yet
    harness.RunFrame();
    EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 1);
    harness.RunFrames(5);  // the launch ends well: nothing more happens
    EXPECT_TRUE(Shell::OpenedUrls().empty());

    // The key stored by the first tap now sends this one straight to the store, so the request
    // count below stays at 1.
    InAppReview::RateUs();
    EXPECT_EQ(Shell::OpenedUrls(), std::vector<std::string>{PackagedStorePage});
    InAppReview::RateUs();
    EXPECT_EQ(Shell::OpenedUrls().size(), 2u);
    EXPECT_EQ(ReviewManager::RequestedFlowCount(), 1);
}

TEST_F(InAppReviewTest, AFailedStepOpensTheStorePageAsSoonAsItEndsAndLaterTapsDoToo) {
    // framesUntilOpened counts from the tap to the store page. A failed request costs one step, so
    // 3 frames at 3 per step; a failed launch costs both, 2 + 2 = 4.
    const struct {
        const char* name;
        bool isRequestSuccessful;
        bool isLaunchSuccessful;
        int framesPerStep;
        int framesUntilOpened;
    } cases[] = {
        {"no store on this device", false, true, 1, 1},
        {"a slow failing request", false, true, 3, 3},
        {"the launch fails", true, false, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must be a first tap again: a key left from the case before would skip the
        // flow, and old addresses and counts would be added to the new ones.
        FreshSettings();
        Shell::ClearOpenedUrls();
        ReviewManager::ResetCounts();
        Configure(c.isRequestSuccessful, c.isLaunchSuccessful, c.framesPerStep);
        InAppReview::RateUs();
        // Stopping one frame short and then running one more pins the opening to the exact frame.
        harness.RunFrames(c.framesUntilOpened - 1);
        EXPECT_TRUE(Shell::OpenedUrls().empty());
        harness.RunFrame();
        EXPECT_EQ(Shell::OpenedUrls(), std::vector<std::string>{PackagedStorePage});
        // Extra frames show that a failure opens the page once and not again later.
        harness.RunFrames(5);
        EXPECT_EQ(Shell::OpenedUrls().size(), 1u);

        InAppReview::RateUs();
        EXPECT_EQ(Shell::OpenedUrls().size(), 2u);
        EXPECT_EQ(ReviewManager::RequestedFlowCount(), 1);
        // Zero for the failing launch as well, so this counter covers successful launches only.
        EXPECT_EQ(ReviewManager::LaunchedFlowCount(), 0);
    }
}

TEST_F(InAppReviewTest, OnlyThePresenceOfTheKeyCounts) {
    // RateUs itself stores the integer 1, but a text under the same key has to count just as much.
    settings->SetString(InAppReview::UserRatedUsKey, "rated long ago");
    InAppReview::RateUs();
    EXPECT_EQ(Shell::OpenedUrls(), std::vector<std::string>{PackagedStorePage});
    EXPECT_EQ(ReviewManager::RequestedFlowCount(), 0);
}

TEST_F(InAppReviewTest, TheStorePageIsThePrefixFollowedByTheIdentifierWithNothingBetween) {
    // The names differ in case from the ones in the error texts of the next test, and Other is a
    // key with no meaning here: the reader has to ignore case and pass over extra keys.
    UseSettingsFile(
        R"({"storepageprefix": "market://details?id=", "Other": 3,
            "PACKAGEIDENTIFIER": "org.example.catalogue"})");
    EXPECT_EQ(InAppReview::AppBundleUrl(), "market://details?id=org.example.catalogue");
    settings->SetInt(InAppReview::UserRatedUsKey, 1);
    InAppReview::RateUs();
    EXPECT_EQ(Shell::OpenedUrls(),
              std::vector<std::string>{"market://details?id=org.example.catalogue"});
}

TEST_F(InAppReviewTest, AnUnreadableSettingIsAClearErrorAndOpensNothing) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"{\"StorePagePrefix\": \"https://s/?id=\"", "not valid JSON"},
        {"[\"https://s/?id=\", \"a.b\"]", "expected an object"},
        {"{\"StorePagePrefix\": \"https://s/?id=\"}", "PackageIdentifier is missing"},
        {"{\"StorePagePrefix\": \"\", \"PackageIdentifier\": \"a.b\"}",
         "StorePagePrefix is missing"},
        {"{\"StorePagePrefix\": \"https://s/?id=\", \"PackageIdentifier\": 7}",
         "PackageIdentifier must be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::filesystem::path file = UseSettingsFile(c.json);
        try {
            StorePageSettings::Read(file);
            ADD_FAILURE() << "read without an error";
        } catch (const std::runtime_error& error) {
            // The message has to name the file as well as the reason, so that a reader of the log
            // knows what to open.
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(StorePageSettings::Read(assets / "missing.json"), std::runtime_error);

    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    // The folder still holds the last case, where PackageIdentifier is a number. With the key set,
    // RateUs goes straight to the address and fails there; the failure ends as one logged
    // exception and one report instead of reaching the caller.
    settings->SetInt(InAppReview::UserRatedUsKey, 1);
    InAppReview::RateUs();
    EXPECT_TRUE(Shell::OpenedUrls().empty());
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "PackageIdentifier"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
}

}  // namespace
}  // namespace effects
