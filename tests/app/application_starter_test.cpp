/*
 * Runs the app's start from the first frame to the main menu, with the index served by an
 * in-process HTTP server. A test sets the server's answers, settings and faults first, then builds
 * the scene and runs frames until a page or button appears. The road leads through consent where a
 * choice is missing, then the loading page, then the menu; a failed load stops at a restart
 * button. Loading the index ahead of the scene is covered as well, including how the scene takes
 * over its outcome.
 */
#include "startup/application_starter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "ads/admob/admob_controller.h"
#include "ads/ads_controller.h"
#include "ads/tessel/tessel_ads_controller.h"
#include "app/app_scene_fixture.h"
#include "catalogue/addon_page_data_storage.h"
#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "platform/storage/scoped_file_fault.h"
#include "platform/storage/stored_settings.h"
#include "support/index_test_key.h"

namespace app::testing {
namespace {

using engine::core::LogLevel;

class ApplicationStarterTest : public AppSceneFixture {
protected:
    static size_t StoreCount() { return catalogue::AddonPageDataStorage::Instance().Count(); }
    // Dereferences the instance, so it may be used only once Build has made the ads controller.
    static ads::AdsController& Ads() { return *ads::AdsController::Instance(); }
};

TEST_F(ApplicationStarterTest, WithoutConsentTheFirstFrameStartsTheAdsAndTheLoadingPage) {
    // The server receives the request but holds back the answer until Release, so the loading page
    // cannot finish before it has been checked.
    server.AddHeldBody(kIndexPath, FixtureIndex());
    Build();
    // Building the scene starts nothing yet; the ads wait for the first frame.
    EXPECT_FALSE(Ads().IsAdsStarted());

    harness.RunFrame();

    EXPECT_TRUE(Ads().IsAdsStarted());
    ASSERT_EQ(Main().Count(), 1);
    EXPECT_EQ(PageName(0), "StartLoadingPage");
    EXPECT_TRUE(server.WaitForRequest(kIndexPath, std::chrono::seconds(5)));
    server.Release(kIndexPath);
}

TEST_F(ApplicationStarterTest, ASuccessfulLoadLeavesOnlyTheMainMenuAndFillsTheStore) {
    engine::core::LogCapture log;
    server.AddBody(kIndexPath, FixtureIndex());
    Build();
    harness.RunFrame();
    ASSERT_TRUE(IsShown("StartLoadingPage"));
    // Taken while the page is still shown, because the object cannot be found by name once it is
    // destroyed. The weak handle does not keep it alive.
    auto startContainer = engine::testing::EngineHarness::FindObject("StartLoadingPage")->Weak();

    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));

    // Every successful load of the fixture index ends with six entries in the store, whichever
    // road was taken.
    EXPECT_EQ(StoreCount(), 6u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "MainMenuPage entered the main stack"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "StartLoadingPage left the main stack"), 1u);
    // Once its hide has ended, the start loading page's container is destroyed, not kept.
    EXPECT_TRUE(harness.RunUntil([&] { return !startContainer.IsAlive(); }, 120));
}

TEST_F(ApplicationStarterTest, ConsentComesFirstAndItsChoicesAreStoredBeforeTheAdsStart) {
    // Replaces the file the fixture wrote with both networks disabled. It has to happen before
    // Build, which is given that file.
    WriteAdsSettings(/*isAdmobEnabled=*/true, /*isTesselEnabled=*/true);
    server.AddBody(kIndexPath, FixtureIndex());
    Build();
    std::vector<bool> isStartedAtChoice;
    // Notes at the moment of each choice whether the ads were already running, which could not be
    // told afterwards.
    auto record = [&](bool) { isStartedAtChoice.push_back(Ads().IsAdsStarted()); };
    Ads().AdmobController().OnPersonalizeAdsChange().Subscribe(record);
    Ads().TesselAdsController().OnPersonalizeAdsChange().Subscribe(record);

    // Many frames pass without an answer, yet neither the ads nor the index request may start.
    harness.RunFrames(30);
    ASSERT_EQ(Main().Count(), 1);
    EXPECT_EQ(PageName(0), "ConsentPage");
    EXPECT_FALSE(Ads().IsAdsStarted());
    EXPECT_EQ(server.RequestCount(kIndexPath), 0u);

    ASSERT_TRUE(harness.TapObject("AcceptButton"));

    // One entry for each network, both false: the two choices were raised before the ads started.
    // Everything happens within the tap, as no frame has run since.
    EXPECT_EQ(isStartedAtChoice, (std::vector<bool>{false, false}));
    EXPECT_TRUE(Ads().IsAdsStarted());
    auto& settings = platform::storage::StoredSettings::Instance();
    // The two networks store agreement differently: "0" means personalised ads for the first,
    // "true" means consent for the second.
    EXPECT_EQ(settings.GetString("IsAdmobNpa"), "0");
    EXPECT_EQ(settings.GetString("IsTesselAdsConsent"), "true");
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);

    // The next run finds both choices stored and goes straight to loading (which, with the index
    // cached, a busy machine may already have finished within that first frame).
    engine::core::LogCapture log;
    Restart();
    harness.RunFrame();
    ASSERT_EQ(Main().Count(), 1);
    // Looks in the log rather than at the page on show, since the loading page may already have
    // given way to the menu.
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "StartLoadingPage entered the main stack"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "ConsentPage entered"), 0u);
}

TEST_F(ApplicationStarterTest, AFailedLoadOffersARestartThatLeadsToTheMenuOnce) {
    engine::core::LogCapture log;
    server.AddStatus(kIndexPath, 500);
    Build();
    ASSERT_TRUE(harness.RunUntil([] { return IsShown("RestartButton"); }));
    EXPECT_TRUE(IsShown("FailedText"));
    EXPECT_FALSE(IsShown("LoadingText"));
    EXPECT_EQ(StoreCount(), 0u);

    // The good answer is set before the tap, because the tap starts the new load.
    server.AddBody(kIndexPath, FixtureIndex());
    ASSERT_TRUE(harness.TapObject("RestartButton"));
    // The tap restarts the same loader: loading again, the button gone.
    EXPECT_TRUE(IsShown("LoadingText"));
    EXPECT_FALSE(IsShown("FailedText"));
    EXPECT_FALSE(IsShown("RestartButton"));

    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "MainMenuPage entered the main stack"), 1u);
    // One request for the failed load and one for the restart; a second loader working alongside
    // the first would add more.
    EXPECT_EQ(server.RequestCount(kIndexPath), 2u);
}

TEST_F(ApplicationStarterTest, AnUnreadableIndexShowsTheFailureAndALaterGoodOneRecovers) {
    engine::core::LogCapture log;
    engine::core::AnalyticsCapture reports;
    // The JSON breaks off after a key. The download itself succeeds, so the failure arises only
    // when the index is read.
    server.AddBody(kIndexPath, R"([{"AddonNameFileKey": )");
    Build();

    ASSERT_TRUE(harness.RunUntil([] { return IsShown("RestartButton"); }));
    EXPECT_TRUE(IsShown("FailedText"));
    // The broken index is logged as an exception once and reported to analytics once.
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);

    server.AddBody(kIndexPath, FixtureIndex());
    ASSERT_TRUE(harness.TapObject("RestartButton"));
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);
}

// The failure caption names the cause the user can act on; only a failure of the connection
// sends them to their connection.
TEST_F(ApplicationStarterTest, TheFailureTextAtStartNamesItsCause) {
    using platform::storage::FaultRule;
    using platform::storage::FileOperation;
    // An empty body means the server answers with a bare status. The fragment is only part of the
    // caption, enough to tell the causes apart.
    struct Row {
        const char* name;
        std::optional<FaultRule> fault;
        std::string body;
        std::string fragment;
    };
    const std::vector<Row> rows = {
        {"no answer", std::nullopt, "", "Check your connection"},
        {"a full cache folder", FaultRule::StorageFull(FileOperation::CreateDirectory), "",
         "Free some space on the device and try again"},
        {"a full device on the download's file",
         FaultRule::StorageFull(FileOperation::OpenForWrite), "",
         "Free some space on the device and try again"},
        {"a read-only cache folder", FaultRule{FileOperation::CreateDirectory, "", EROFS}, "",
         "may not write to its storage folder"},
        {"an index that is not JSON", std::nullopt, R"([{"AddonNameFileKey": )",
         "The catalogue on the server is damaged. Try again later."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.body.empty()) {
            // With a file fault the server answers 200, so the fault alone can be the cause;
            // without one, 404 stands for the missing answer.
            server.AddStatus(kIndexPath, row.fault ? 200 : 404);
        } else {
            server.AddBody(kIndexPath, row.body);
        }
        // Declared inside the loop so that the fault is lifted at the end of each row and cannot
        // spoil the next.
        std::optional<platform::storage::ScopedFileFault> fault;
        if (row.fault) {
            fault.emplace(*row.fault);
        }
        // Restart serves for the first row too: it resets the engine before building, so each row
        // gets a scene of its own.
        Restart();
        ASSERT_TRUE(harness.RunUntil([] { return IsShown("RestartButton"); }));
        auto* failed = engine::testing::EngineHarness::FindObject("FailedText");
        ASSERT_NE(failed, nullptr);
        const std::string& text = failed->GetComponent<engine::ui::Text>()->GetText();
        EXPECT_NE(text.find(row.fragment), std::string::npos) << text;
        if (row.fault) {
            // Shows that the fault was really met, so the caption was not brought about by some
            // other failure.
            EXPECT_GT(fault->HitCount(), 0);
        }
    }
}

TEST_F(ApplicationStarterTest, WithAKeyAnUnsignedIndexEndsOnTheDamagedCatalogueText) {
    const testing_support::IndexTestKey author(0x71);
    // The keys are static and would outlive this test. The guard below clears them on every way
    // out, including an ASSERT that returns early.
    catalogue::BucketData::SetPublicKeys({author.publicKey});
    struct KeysReset {
        ~KeysReset() { catalogue::BucketData::SetPublicKeys({}); }
    } reset;
    engine::core::AnalyticsCapture reports;
    // Kept in a variable because the signature made later must cover exactly the bytes that are
    // served.
    const std::string index = FixtureIndex();
    const std::string signaturePath = std::string(kIndexPath) + ".minisig";
    server.AddBody(kIndexPath, index);
    // The index is sound and only its signature is missing, so with a key set that alone must be
    // enough to refuse it.
    server.AddStatus(signaturePath, 404);
    Build();

    ASSERT_TRUE(harness.RunUntil([] { return IsShown("RestartButton"); }));
    auto* failed = engine::testing::EngineHarness::FindObject("FailedText");
    ASSERT_NE(failed, nullptr);
    const std::string& text = failed->GetComponent<engine::ui::Text>()->GetText();
    EXPECT_NE(text.find("The catalogue on the server is damaged"), std::string::npos) << text;
    EXPECT_EQ(StoreCount(), 0u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);

    // Only the signature is added; the index stays as it was, and the restart now accepts it.
    server.AddBody(signaturePath, author.SignatureFile(index, 1));
    ASSERT_TRUE(harness.TapObject("RestartButton"));
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);
}

TEST_F(ApplicationStarterTest, PackagedRoadFillsTheStoreFromTheAssetFolderWithoutTheServer) {
    // No answer is registered for the index, so the six entries can only come from the packaged
    // assets.
    Build(/*isPackaged=*/true);

    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));

    EXPECT_EQ(StoreCount(), 6u);
    EXPECT_EQ(server.RequestCount(kIndexPath), 0u);
}

// A run whose consent choices are both stored asks for the index before its scene is made.
class LoadAheadTest : public ApplicationStarterTest {
protected:
    // Both values are needed before loading ahead is allowed; either one missing leaves consent to
    // be asked.
    static void StoreConsentChoices() {
        auto& settings = platform::storage::StoredSettings::Instance();
        settings.SetString(ads::admob::AdmobController::IsAdmobNpaKey, "0");
        settings.SetString(ads::tessel::TesselAdsController::IsTesselAdsConsentKey, "true");
    }
};

TEST_F(LoadAheadTest, TheRoadTakesOverTheLoadStillRunningAndAsksForTheIndexOnce) {
    StoreConsentChoices();
    server.AddHeldBody(kIndexPath, FixtureIndex());
    // No scene exists and no frame has run, so the request seen next was sent by this call alone.
    startup::ApplicationStarter::LoadCatalogueAhead();
    ASSERT_TRUE(server.WaitForRequest(kIndexPath, std::chrono::seconds(5)))
        << "asked before the scene exists";
    // The answer is still held, so the scene is built while the early load is running and has to
    // join it instead of asking again.
    Build();
    harness.RunFrame();
    ASSERT_EQ(Main().Count(), 1);
    EXPECT_EQ(PageName(0), "StartLoadingPage");
    EXPECT_TRUE(IsShown("LoadingText"));
    EXPECT_FALSE(IsShown("RestartButton"));

    server.Release(kIndexPath);
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);
    // Extra frames give an unwanted second request time to show up before the count is checked.
    harness.RunFrames(30);
    // A cold cache: the index just fetched is not revalidated once the menu is up.
    EXPECT_EQ(server.RequestCount(kIndexPath), 1u);
}

TEST_F(LoadAheadTest, ALoadThatFailedBeforeTheRoadIsAskedAgainAndItsFailureShown) {
    StoreConsentChoices();
    server.AddStatus(kIndexPath, 500);
    startup::ApplicationStarter::LoadCatalogueAhead();
    // Frames without a scene: the failure ends the load before the road can hear it.
    ASSERT_TRUE(harness.RunUntil([&] {
        // The pointer is null when no load was started ahead. Once the load is over, endedWith
        // holds a value, which is what this waits for.
        auto* ahead = startup::ApplicationStarter::PeekLoadAhead();
        return ahead != nullptr && ahead->endedWith->has_value();
    }));
    Build();
    ASSERT_TRUE(harness.RunUntil([] { return IsShown("RestartButton"); }));
    EXPECT_TRUE(IsShown("FailedText"));
    // One request from the early load and one from the scene, which asks again instead of showing
    // the old failure straight away.
    EXPECT_EQ(server.RequestCount(kIndexPath), 2u);

    server.AddBody(kIndexPath, FixtureIndex());
    ASSERT_TRUE(harness.TapObject("RestartButton"));
    ASSERT_TRUE(RunUntilOnly("MainMenuPage"));
    EXPECT_EQ(StoreCount(), 6u);
}

TEST_F(LoadAheadTest, NothingIsAskedAheadWhileAConsentChoiceIsMissing) {
    // Only one of the two choices is stored, which must not be enough to start the load.
    platform::storage::StoredSettings::Instance().SetString(
        ads::admob::AdmobController::IsAdmobNpaKey, "0");
    server.AddBody(kIndexPath, FixtureIndex());
    startup::ApplicationStarter::LoadCatalogueAhead();
    EXPECT_EQ(startup::ApplicationStarter::PeekLoadAhead(), nullptr);
    // Leaves time for a request to arrive, so that a count of zero means none was sent.
    harness.RunFrames(10);
    EXPECT_EQ(server.RequestCount(kIndexPath), 0u);
}

}  // namespace
}  // namespace app::testing
