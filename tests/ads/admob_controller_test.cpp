#include "ads/admob/admob_controller.h"

#include <gtest/gtest.h>

#include <optional>

#include "ads/admob/banner_ad.h"
#include "ads/admob/inter_ad.h"
#include "ads/admob/video_ad.h"
#include "ads_test_fixture.h"
#include "engine/core/synchronization_context.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "platform/ads_sdk/full_screen_ad_view.h"

namespace ads::testing {
namespace {

using admob::AdmobController;
using platform::ads_sdk::AdmobAdFormat;
using platform::ads_sdk::AdmobMobileAds;
using platform::ads_sdk::AdmobSdkSettings;
using platform::ads_sdk::FullScreenAdView;

class AdmobControllerTest : public AdsTest {
protected:
    // The key strings go in by position, so their order must follow the fields of the key struct.
    // The production check further down relies on the third, "inter", arriving as
    // InterstitialAdId.
    static admob::AdmobSettingsParameters Parameters(bool isEnabled) {
        admob::AdmobSettingsParameters parameters;
        parameters.isEnabled = isEnabled;
        parameters.admobKeys = {"app", "banner", "inter", "rewarded", "native"};
        return parameters;
    }

    // A full-screen canvas group as the start scene's blocking layer, letting taps through.
    engine::ui::CanvasGroup& BlockingLayer() {
        auto& object = engine::scene::SceneObject::Create("Blocking Layer");
        object.AddComponent<engine::ui::Canvas>().SetSortingOrder(1000);
        auto& group = object.AddComponent<engine::ui::CanvasGroup>();
        // Starts out false so that a later true can only come from the ad code. The scene object
        // owns the group, so the returned reference holds until the engine is reset in TearDown.
        group.SetIsBlocksRaycasts(false);
        return group;
    }
};

TEST_F(AdmobControllerTest, TheStoredChoiceDecidesPersonalisationAndWhetherConsentIsNeeded) {
    // An absent key and a stored string are different inputs, hence the optional. The expected npa
    // is checked twice, on the controller and on the request it builds.
    struct Case {
        std::optional<std::string> stored;
        bool isPersonalized;
        bool isConsentNeeded;
        std::string npa;
    };
    // Consent is needed only while nothing is stored. Absence and "0" both count as personalised;
    // any other text, such as "yes", counts as a refusal and is reported as "1".
    const Case cases[] = {
        {std::nullopt, true, true, "0"},
        {"0", true, false, "0"},
        {"1", false, false, "1"},
        {"yes", false, false, "1"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.value_or("(absent)"));
        // The rows share one store, so the key is removed first to keep each row independent of
        // the one before it.
        Stored().DeleteKey(AdmobController::IsAdmobNpaKey);
        if (test.stored) {
            Stored().SetString(AdmobController::IsAdmobNpaKey, *test.stored);
        }
        // Built after the store is set up, and anew for each row, so no choice is carried over
        // from the previous controller.
        AdmobController controller(Parameters(true), false);
        EXPECT_EQ(controller.IsPersonalizeAds(), test.isPersonalized);
        EXPECT_EQ(controller.NeedShowConsentPage(), test.isConsentNeeded);
        EXPECT_EQ(controller.IsAdmobNpa(), test.npa);
        EXPECT_EQ(controller.GetBuildedRequest().Extra("npa"), test.npa);
        // Reading writes nothing.
        EXPECT_EQ(Stored().HasKey(AdmobController::IsAdmobNpaKey), test.stored.has_value());
    }
}

TEST_F(AdmobControllerTest, AChoiceIsStoredRaisedAndCarriedByTheNextRequests) {
    AdmobController controller(Parameters(true), false);
    std::vector<bool> raised;
    controller.OnPersonalizeAdsChange().Subscribe([&](bool value) { raised.push_back(value); });
    controller.SetIsPersonalizeAds(false);
    // The event carries the personalisation flag while the store holds its inverse: false is
    // raised and "1" is stored.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_EQ(Stored().GetString(AdmobController::IsAdmobNpaKey), "1");
    EXPECT_FALSE(controller.NeedShowConsentPage());
    controller.Initialize();
    // The choice was made before Initialize, so the first load of each format must already carry
    // it. The format in the message names the one that did not.
    for (const auto& record : AdmobMobileAds::Requests()) {
        EXPECT_EQ(record.request.Extra("npa"), "1") << ToString(record.format);
    }
    controller.SetIsPersonalizeAds(true);
    EXPECT_EQ(Stored().GetString(AdmobController::IsAdmobNpaKey), "0");
    // Lets the loads from Initialize settle, so that the last record in the list belongs to the
    // interstitial load asked for next.
    Advance(1);
    controller.InterAd().LoadAd();
    EXPECT_EQ(AdmobMobileAds::Requests().back().request.Extra("npa"), "0");
}

TEST_F(AdmobControllerTest, TestModeUsesThePublishedSampleUnitsAndStartsFourNativeLoads) {
    // The second argument selects test mode, in which the keys passed in Parameters give way to
    // the sample ones.
    AdmobController controller(Parameters(true), true);
    EXPECT_EQ(controller.Keys(), admob::AdmobKeys::TestAdmobKeys());
    EXPECT_EQ(controller.Keys().AppId, "ca-app-pub-3940256099942544~3347511713");
    controller.Initialize();
    // No time passes between Initialize and these counts, so the requests have to be recorded
    // during the call itself.
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Banner), 1u);
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Interstitial), 1u);
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Rewarded), 1u);
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Native), 4u);
    // The order counts as well: banner, interstitial, rewarded, then the native loads, so index 3
    // is the first of the four native requests.
    auto requests = AdmobMobileAds::Requests();
    EXPECT_EQ(requests[0].unitId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(requests[1].unitId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(requests[2].unitId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(requests[3].unitId, "ca-app-pub-3940256099942544/2247696110");

    // Never initialised, since only the choice of keys is of interest: the same parameters without
    // test mode keep their own.
    AdmobController production(Parameters(true), false);
    EXPECT_EQ(production.Keys().InterstitialAdId, "inter");
}

TEST_F(AdmobControllerTest, ADisabledNetworkNeedsNoConsentAndNeverAsksForAnAd) {
    AdmobController controller(Parameters(false), true);
    // No choice is stored here, which for an enabled network would mean that consent is needed.
    // Being disabled overrides that.
    EXPECT_FALSE(controller.NeedShowConsentPage());
    controller.Initialize();
    // Direct loads do not go through Initialize, so each ad has to respect the disabled network by
    // itself.
    controller.BannerAd().LoadAd();
    controller.InterAd().LoadAd();
    controller.VideoAd().LoadAd();
    Advance(2);
    EXPECT_TRUE(AdmobMobileAds::Requests().empty());
    EXPECT_FALSE(AdmobMobileAds::IsInitialized());
    EXPECT_FALSE(controller.InterAd().IsLoaded());
    EXPECT_FALSE(controller.VideoAd().IsLoaded());
}

TEST_F(AdmobControllerTest, LoadFailuresAreLoggedWithTheirTexts) {
    // Each format gets its own error text so that a message logged under the wrong format is
    // noticed. A native fill rate of 0 leaves every native request without an ad.
    AdmobSdkSettings settings;
    settings.banner.isLoadFailing = true;
    settings.banner.loadErrorMessage = "banner down";
    settings.interstitial.isLoadFailing = true;
    settings.interstitial.loadErrorMessage = "inter down";
    settings.rewarded.isLoadFailing = true;
    settings.rewarded.loadErrorMessage = "video down";
    settings.native.fillRate = 0;
    AdmobMobileAds::Configure(settings);
    AdmobController controller(Parameters(true), true);
    controller.Initialize();
    Advance(1);
    using engine::core::LogLevel;
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "bannerAd loadAdError Message is banner down"),
              1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error,
                                  "interstitialAd FailedToLoadError Message is inter down"),
              1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "rewardedAd loadAdError Message is video down"),
              1u);
    // Native failures are logged as the network words them, without a prefix.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "No fill: no ad to show for this request."), 4u);
    // One line each for banner, interstitial and rewarded plus four native ones makes 7, so an
    // extra or repeated line fails here.
    EXPECT_EQ(log.Count(), 7u);
}

TEST_F(AdmobControllerTest, AnInterstitialStopsTimeAndBlocksTouchesUntilItIsClosed) {
    AdmobController controller(Parameters(true), true);
    engine::ui::CanvasGroup& blocking = BlockingLayer();
    controller.InterAd().SetBlockingImage(&blocking);
    controller.Initialize();
    Advance(1);
    ASSERT_TRUE(controller.InterAd().IsLoaded());
    std::vector<AdsResult> results;
    controller.InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    // Checked right after ShowAd with no frame in between: time stops and touches are blocked
    // within the call, before the ad is even on screen.
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 0);
    EXPECT_TRUE(blocking.IsBlocksRaycasts());
    // Frames keep running while the time scale is 0, and the ad stays open until its close button
    // is tapped.
    harness.RunFrames(10);
    EXPECT_TRUE(FullScreenAdView::IsAnyOpen());
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    EXPECT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Watched});
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
    EXPECT_FALSE(blocking.IsBlocksRaycasts());
    // The first request came from Initialize, the second follows the closed ad.
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Interstitial), 2u)
        << "each result is followed by the next load";
}

TEST_F(AdmobControllerTest, AnInterstitialThatIsNotReadyBlocksTheScreenForOneFrame) {
    AdmobController controller(Parameters(true), true);
    engine::ui::CanvasGroup& blocking = BlockingLayer();
    controller.InterAd().SetBlockingImage(&blocking);
    std::vector<AdsResult> results;
    // Initialize was not called, so no interstitial has been loaded and the show cannot succeed.
    controller.InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_TRUE(blocking.IsBlocksRaycasts());
    EXPECT_TRUE(results.empty()) << "the answer comes through the executor";
    harness.RunFrame();
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::NotReady});
    EXPECT_FALSE(blocking.IsBlocksRaycasts());
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
}

TEST_F(AdmobControllerTest, AFailedInterstitialShowReportsError) {
    AdmobSdkSettings settings;
    // Loading still works and only the show fails, so the error has to come from the show path.
    settings.interstitial.isShowFailing = true;
    AdmobMobileAds::Configure(settings);
    AdmobController controller(Parameters(true), true);
    controller.Initialize();
    Advance(1);
    std::vector<AdsResult> results;
    controller.InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Error});
    // A show that fails must not leave time stopped.
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
}

TEST_F(AdmobControllerTest, ARewardedVideoReportsAnEarnedRewardOrThatItWasClosedEarly) {
    AdmobSdkSettings settings;
    settings.rewardedVideoSeconds = 3;
    AdmobMobileAds::Configure(settings);
    AdmobController controller(Parameters(true), true);
    controller.Initialize();
    Advance(1);
    ASSERT_TRUE(controller.VideoAd().IsLoaded());

    // Closed early: the caller hears so, and no new video is asked for.
    std::vector<AdsResult> results;
    controller.VideoAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1) << "time runs on";
    // One of the three seconds has played, so closing now comes before the reward is earned.
    Advance(1);
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    // Runs well past the video's full length, so a late reward would show up as a second result.
    Advance(5);
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::ClosedEarly});
    results.clear();
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Rewarded), 1u);
    EXPECT_FALSE(controller.VideoAd().IsLoaded());

    // Watched to its end: Watched, then a new rewarded ad object loads.
    controller.VideoAd().LoadAd();
    Advance(1);
    // Kept only to compare addresses later; the object may be gone by then, so it must not be
    // dereferenced.
    auto* firstObject = controller.VideoAd().Rewarded();
    controller.VideoAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    // Just over the three seconds of the video, so the reward is earned without a tap on the close
    // button.
    harness.AdvanceTime(3.1);
    EXPECT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Watched});
    EXPECT_NE(controller.VideoAd().Rewarded(), firstObject);
    // One request from Initialize, one from the explicit LoadAd after the early close, and one
    // that follows the watched video.
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Rewarded), 3u);
}

TEST_F(AdmobControllerTest, ABannerRaisesItsLoadedEventOnceAndOnTheFrameThread) {
    AdmobSdkSettings settings;
    settings.bannerRefreshSeconds = 1;
    AdmobMobileAds::Configure(settings);
    AdmobController controller(Parameters(true), true);
    int loaded = 0;
    // Subscribed before Initialize so that the first load cannot be missed.
    controller.BannerAd().OnLoadedEvent().Subscribe([&](IBanner& banner) {
        EXPECT_EQ(&banner, &controller.BannerAd());
        EXPECT_TRUE(engine::core::SynchronizationContext::FrameThread().IsCurrentThread());
        ++loaded;
    });
    controller.Initialize();
    Advance(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(controller.BannerAd().View().IsVisible()) << "hidden until the mediation shows it";
    Advance(3);
    // About four virtual seconds at one refresh per second give at least three requests; a lower
    // bound leaves room for when exactly a refresh falls. The loaded count must stay at 1 all the
    // same.
    EXPECT_GE(AdmobMobileAds::RequestCount(AdmobAdFormat::Banner), 3u) << "the SDK refreshed";
    EXPECT_EQ(loaded, 1);
}

}  // namespace
}  // namespace ads::testing
