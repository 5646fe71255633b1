/*
 * Checks the second network's controller from the stored consent choice to the results of its
 * shows. Construction reads the choice and sends it to the SDK as metadata, StartLoadingAds starts
 * the SDK, and a successful start sends out the first loads for the banner, the interstitial and
 * the video. The SDK's state is reached through static calls rather than an instance, so a test
 * that needs special settings configures them before it starts the controller.
 */
#include "ads/tessel/tessel_ads_controller.h"

#include <gtest/gtest.h>

#include <optional>

#include "ads/tessel/banner_ad.h"
#include "ads/tessel/inter_ad.h"
#include "ads/tessel/video_ad.h"
#include "ads_test_fixture.h"
#include "platform/ads_sdk/full_screen_ad_view.h"

namespace ads::testing {
namespace {

using platform::ads_sdk::FullScreenAdView;
using platform::ads_sdk::TesselAdvertisement;
using platform::ads_sdk::TesselSdkSettings;
using tessel::TesselAdsController;

class TesselAdsControllerTest : public AdsTest {
protected:
    static tessel::TesselAdsSettingParameters Parameters(bool isEnabled) {
        tessel::TesselAdsSettingParameters parameters;
        parameters.isEnabled = isEnabled;
        parameters.gameId = "5512347";
        return parameters;
    }

    // The consent metadata received so far, as "category=value".
    static std::vector<std::string> Consents() {
        std::vector<std::string> consents;
        // Entries stand in the order they were sent and earlier ones stay, so a choice sent twice
        // shows up twice.
        for (const auto& metaData : TesselAdvertisement::ReceivedMetaData()) {
            consents.push_back(metaData.Category() + "=" + metaData.Get("consent"));
        }
        return consents;
    }

    // One second covers both the start and the first loads under the default settings, so the
    // adapters are already loaded when the controller is returned.
    std::unique_ptr<TesselAdsController> Started(bool isTest = true) {
        auto controller = std::make_unique<TesselAdsController>(Parameters(true), isTest);
        controller->StartLoadingAds();
        Advance(1);
        return controller;
    }
};

TEST_F(TesselAdsControllerTest, TheStoredChoiceIsReadAndSentAsMetadataBeforeTheStart) {
    struct Case {
        std::optional<std::string> stored;
        bool isPersonalized;
        std::string sent;
    };
    // No stored choice counts as consent but still calls for the consent page. The stored text
    // \"1\" is not taken for true, yet it is a stored choice, so the page is not needed.
    const Case cases[] = {
        {std::nullopt, true, "true"},
        {"true", true, "true"},
        {"false", false, "false"},
        {"1", false, "false"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.value_or("(absent)"));
        // Clears what the round before sent, so that Consents() lists this controller's two
        // entries alone.
        TesselAdvertisement::Reset();
        Stored().DeleteKey(TesselAdsController::IsTesselAdsConsentKey);
        if (test.stored) {
            Stored().SetString(TesselAdsController::IsTesselAdsConsentKey, *test.stored);
        }
        TesselAdsController controller(Parameters(true), false);
        EXPECT_EQ(controller.IsPersonalizeAds(), test.isPersonalized);
        EXPECT_EQ(Consents(),
                  (std::vector<std::string>{"gdpr=" + test.sent, "privacy=" + test.sent}));
        EXPECT_EQ(controller.NeedShowConsentPage(), !test.stored.has_value());
        EXPECT_EQ(TesselAdvertisement::InitializeCount(), 0) << "not started at construction";
    }
}

TEST_F(TesselAdsControllerTest, AChangedChoiceIsStoredAndSentAgain) {
    TesselAdsController controller(Parameters(true), false);
    std::vector<bool> raised;
    controller.OnPersonalizeAdsChange().Subscribe([&](bool value) { raised.push_back(value); });
    controller.SetIsPersonalizeAds(false);
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_EQ(Stored().GetString(TesselAdsController::IsTesselAdsConsentKey), "false");
    // The first pair went out at construction, when nothing was stored yet, and the second with
    // the change.
    EXPECT_EQ(Consents(), (std::vector<std::string>{"gdpr=true", "privacy=true", "gdpr=false",
                                                    "privacy=false"}));
    EXPECT_FALSE(controller.NeedShowConsentPage());
}

TEST_F(TesselAdsControllerTest, ADisabledNetworkNeedsNoConsentAndNeverStarts) {
    TesselAdsController controller(Parameters(false), true);
    // The page is not needed although no choice has been stored, because a disabled network has no
    // use for one.
    EXPECT_FALSE(controller.NeedShowConsentPage());
    controller.StartLoadingAds();
    Advance(1);
    EXPECT_EQ(TesselAdvertisement::InitializeCount(), 0);
    // The adapters exist even so and can be asked; they just report that nothing is loaded.
    EXPECT_FALSE(controller.InterAd().IsLoaded());
}

TEST_F(TesselAdsControllerTest, BeforeTheSdkHasStartedNothingLoadsAndShowsAnswerNotReady) {
    TesselSdkSettings settings;
    settings.initializationLatencySeconds = 5;
    TesselAdvertisement::Configure(settings);
    TesselAdsController controller(Parameters(true), true);
    controller.StartLoadingAds();
    // These calls come while the start is still under way and must leave no request behind.
    controller.InterAd().LoadAd();
    controller.VideoAd().LoadAd();
    controller.BannerAd().LoadAd();
    Advance(1);
    EXPECT_TRUE(TesselAdvertisement::LoadRequests().empty());
    std::vector<AdsResult> results;
    controller.InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    // No frame runs between the show and this check, so the answer must arrive before ShowAd
    // returns.
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::NotReady}) << "at once";

    // Subscribed while the start is still pending, as the event is raised once, on completion.
    // Each unit is listed a single time, which shows that the early LoadAd calls were dropped
    // rather than kept for later.
    int completions = 0;
    controller.OnInitializeComplete().Subscribe([&] {
        // The first loads are asked for before the event.
        EXPECT_EQ(TesselAdvertisement::LoadRequests(),
                  (std::vector<std::string>{"Banner_Android", "Interstitial_Android",
                                            "Rewarded_Android"}));
        ++completions;
    });
    // With the second already passed this makes 5.1 seconds, just beyond the latency of 5.
    Advance(4.1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TesselAdsControllerTest, AFailedStartIsLoggedAndLeavesEveryAdapterUnloaded) {
    TesselSdkSettings settings;
    settings.isInitializationFailing = true;
    settings.initializationErrorMessage = "No connection.";
    TesselAdvertisement::Configure(settings);
    auto controller = Started();
    // The logged line joins the SDK's error code and its message.
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Error,
                                  "Tessel Ads Initialization Failed: INTERNAL_ERROR - "
                                  "No connection."),
              1u);
    EXPECT_FALSE(controller->InterAd().IsLoaded());
    EXPECT_FALSE(controller->VideoAd().IsLoaded());
    EXPECT_FALSE(controller->BannerAd().IsBannerLoaded());
}

TEST_F(TesselAdsControllerTest, AnInterstitialStopsTimeWhileItShowsAndLoadsTheNextAfterwards) {
    auto controller = Started();
    ASSERT_TRUE(controller->InterAd().IsLoaded());
    std::vector<AdsResult> results;
    controller->InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    // Time stops within ShowAd itself, before a frame has run. It must be running again once the
    // ad is closed, or the app would stay frozen.
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 0);
    harness.RunFrames(3);
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    harness.RunFrame();
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Watched});
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
    // Closing the ad uses it up and starts the next load by itself; no LoadAd call is made here.
    EXPECT_FALSE(controller->InterAd().IsLoaded()) << "the next load is under way";
    Advance(1);
    EXPECT_TRUE(controller->InterAd().IsLoaded());
}

TEST_F(TesselAdsControllerTest, FailedShowsAreErrorForInterstitialsAndNotReadyForVideos) {
    TesselSdkSettings settings;
    settings.interstitial.isShowFailing = true;
    settings.rewarded.isShowFailing = true;
    TesselAdvertisement::Configure(settings);
    auto controller = Started();
    std::vector<AdsResult> results;
    controller->InterAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    controller->VideoAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    harness.RunFrame();
    // The same failure gets a different answer from each adapter, in the order the shows were
    // asked for.
    EXPECT_EQ(results, (std::vector<AdsResult>{AdsResult::Error, AdsResult::NotReady}));
    // A failed interstitial must not leave time stopped.
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
}

TEST_F(TesselAdsControllerTest, ASkippedVideoCountsAsWatchedAndTimeRunsOnMeanwhile) {
    auto controller = Started();
    std::vector<AdsResult> results;
    controller->VideoAd().ShowAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(engine::core::Clock::Instance().TimeScale(), 1);
    // The video is closed after one second, before its end, and the caller still gets Watched, so
    // it cannot tell a skip from a full view.
    harness.AdvanceTime(1);
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    harness.RunFrame();
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Watched});
}

TEST_F(TesselAdsControllerTest, TheBannerLoadsHiddenAndASecondLoadIsIgnored) {
    auto controller = Started();
    int loaded = 0;
    // The first load finished inside Started(), before this subscription, so a count above 0 could
    // come only from a second load.
    controller->BannerAd().OnLoadedEvent().Subscribe([&](IBanner&) { ++loaded; });
    EXPECT_TRUE(controller->BannerAd().IsBannerLoaded());
    EXPECT_FALSE(TesselAdvertisement::Banner().IsVisible());
    controller->BannerAd().LoadAd();
    Advance(1);
    EXPECT_EQ(loaded, 0) << "raised with the first load only";
    controller->BannerAd().Show();
    EXPECT_TRUE(TesselAdvertisement::Banner().IsVisible());
}

}  // namespace
}  // namespace ads::testing
