/*
 * Runs AdsController with both networks behind it, Admob first and Tessel second, and checks which
 * of them serves, what the caller hears and when consent is asked for. The component creates the
 * two network controllers from its settings but loads nothing until StartLoadingAds() is called.
 * Fill rates and load latencies given to the fake SDKs beforehand decide which network has an ad
 * after a given stretch of virtual time. The SDKs and the stored settings are static state, shared
 * by the controllers within a test and reset by the fixture between tests.
 */
#include "ads/ads_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ads/admob/admob_controller.h"
#include "ads/admob/banner_ad.h"
#include "ads/admob/inter_ad.h"
#include "ads/tessel/banner_ad.h"
#include "ads/tessel/inter_ad.h"
#include "ads/tessel/tessel_ads_controller.h"
#include "ads_test_fixture.h"
#include "engine/core/analytics_capture.h"
#include "engine/ui/canvas_group.h"
#include "platform/ads_sdk/full_screen_ad_view.h"

namespace ads::testing {
namespace {

using platform::ads_sdk::AdmobAdFormat;
using platform::ads_sdk::AdmobMobileAds;
using platform::ads_sdk::AdmobSdkSettings;
using platform::ads_sdk::FullScreenAdView;
using platform::ads_sdk::TesselAdvertisement;
using platform::ads_sdk::TesselSdkSettings;

class AdsControllerTest : public AdsTest {
protected:
    // Which network's full-screen ad is up: the root canvas's name says it.
    static std::string ShowingNetwork() {
        // The names are looked up in waterfall order, so "first" would also be the answer if both
        // networks had an ad up.
        if (engine::testing::EngineHarness::FindObject("Admob Interstitial") ||
            engine::testing::EngineHarness::FindObject("Admob Rewarded")) {
            return "first";
        }
        if (engine::testing::EngineHarness::FindObject("Tessel Interstitial") ||
            engine::testing::EngineHarness::FindObject("Tessel Rewarded")) {
            return "second";
        }
        return "none";
    }
};

TEST_F(AdsControllerTest, TheComponentIsTheInstanceAndCreatesBothNetworksWithoutLoading) {
    EXPECT_EQ(AdsController::Instance(), nullptr);
    AdsController& ads = MakeController(Settings());
    EXPECT_EQ(AdsController::Instance(), &ads);
    EXPECT_EQ(ads.AdmobController().Mediator(), AdsMediator::Admob);
    EXPECT_EQ(ads.TesselAdsController().Mediator(), AdsMediator::TesselAds);
    // Both read their stored choice at construction; the second sent it as metadata.
    EXPECT_EQ(TesselAdvertisement::ReceivedMetaData().size(), 2u);
    // A few frames show that loading waits for StartLoadingAds() and does not begin by itself once
    // the component is running.
    harness.RunFrames(3);
    EXPECT_TRUE(AdmobMobileAds::Requests().empty());
    EXPECT_EQ(TesselAdvertisement::InitializeCount(), 0);
    EXPECT_FALSE(ads.IsInterAdLoaded());

    // Before the ads start, every request answers NotReady at once.
    std::vector<AdsResult> results;
    // Both answers must arrive inside the calls, as no frame runs before they are compared.
    ads.ShowInterAd([&](AdsResult result) { results.push_back(result); });
    ads.ShowVideoAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(results, (std::vector<AdsResult>{AdsResult::NotReady, AdsResult::NotReady}));

    // Destroy() takes effect with the next frame, so the instance is checked after one has run.
    ads.Object().Destroy();
    harness.RunFrame();
    EXPECT_EQ(AdsController::Instance(), nullptr);
}

TEST_F(AdsControllerTest, TheConsentPageIsNeededWhileAnEnabledNetworkHasNoStoredChoice) {
    struct Case {
        bool isAdmobEnabled;
        bool isTesselEnabled;
        const char* storedNpa;
        const char* storedConsent;
        bool isNeeded;
    };
    // A refusal counts as a choice: "1" with "false" needs no page. A disabled network is left
    // out, so {false, true, nullptr, "true"} gives false although Admob has nothing stored, while
    // {true, true, "0", nullptr} gives true because Tessel is still undecided.
    const Case cases[] = {
        {true, true, nullptr, nullptr, true},    {true, true, "0", nullptr, true},
        {true, true, nullptr, "true", true},     {true, true, "1", "false", false},
        {false, true, nullptr, "true", false},   {true, false, "0", nullptr, false},
        {false, false, nullptr, nullptr, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.isAdmobEnabled << test.isTesselEnabled
                                          << (test.storedNpa ? test.storedNpa : "-")
                                          << (test.storedConsent ? test.storedConsent : "-"));
        Stored().DeleteKey("IsAdmobNpa");
        Stored().DeleteKey("IsTesselAdsConsent");
        if (test.storedNpa) {
            Stored().SetString("IsAdmobNpa", test.storedNpa);
        }
        if (test.storedConsent) {
            Stored().SetString("IsTesselAdsConsent", test.storedConsent);
        }
        // A new controller for each case, because the stored choice is read at construction. It is
        // destroyed immediately at the end of the round, so it is gone before the next one is
        // made.
        AdsController& ads = MakeController(Settings(test.isAdmobEnabled, test.isTesselEnabled));
        EXPECT_EQ(ads.NeedShowConsentPage(), test.isNeeded);
        engine::scene::DestroyImmediate(ads.Object());
    }
}

// Stored settings whose writes fail, as a full or read-only disk would.
class UnwritableStoredSettings : public platform::storage::MemoryStoredSettings {
public:
    // Overriding just the write keeps reads working: they find an empty store, so both networks
    // start without a choice.
    void SetString(std::string_view, std::string_view) override {
        throw std::runtime_error("disk is full");
    }
};

TEST_F(AdsControllerTest, AChoiceThatCannotBeStoredIsReportedAndStillAppliesForTheRun) {
    // Replaces the fixture's store before the controllers are made, and hands over ownership of
    // the new one.
    platform::storage::StoredSettings::SetInstance(std::make_unique<UnwritableStoredSettings>());
    AdsController& ads = MakeController(Settings());
    engine::core::AnalyticsCapture reports;
    BaseAdController* networks[] = {&ads.AdmobController(), &ads.TesselAdsController()};
    for (BaseAdController* network : networks) {
        SCOPED_TRACE(static_cast<int>(network->Mediator()));
        // Cleared for each network, so that the counts of 1 below belong to it alone.
        log.Clear();
        reports.Clear();
        std::vector<bool> raised;
        network->OnPersonalizeAdsChange().Subscribe([&](bool value) { raised.push_back(value); });
        // The consent page's accept stores each network in turn: a failed write must not stop it.
        EXPECT_NO_THROW(network->SetIsPersonalizeAds(false));
        EXPECT_FALSE(network->IsPersonalizeAds());
        EXPECT_EQ(raised, std::vector<bool>{false});
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "disk is full"), 1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
        EXPECT_TRUE(network->NeedShowConsentPage()) << "nothing was stored: asked again next run";
    }
    // The refusal made above is what the SDKs receive, though it was not stored: Admob in its
    // request extras, Tessel as metadata in two categories.
    EXPECT_EQ(ads.AdmobController().GetBuildedRequest().Extra("npa"), "1");
    EXPECT_EQ(TesselAdvertisement::MetaDataValue("gdpr", "consent"), "false");
    EXPECT_EQ(TesselAdvertisement::MetaDataValue("privacy", "consent"), "false");
}

TEST_F(AdsControllerTest, WithBothNetworksLoadedTheFirstOneShows) {
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    Advance(1);
    // Both being loaded is what makes the result below a matter of order; with one missing, the
    // other would win anyway.
    ASSERT_TRUE(ads.AdmobController().InterAd().IsLoaded());
    ASSERT_TRUE(ads.TesselAdsController().InterAd().IsLoaded());
    ads.ShowInterAd({});
    EXPECT_EQ(ShowingNetwork(), "first");
}

TEST_F(AdsControllerTest, WithOnlyTheSecondNetworkLoadedItServesAlone) {
    AdmobSdkSettings firstSettings;
    // Admob finds no full-screen ad, so the search passes on to Tessel. Its banner keeps the
    // default settings, as it has no part in this test.
    firstSettings.interstitial.fillRate = 0;
    firstSettings.rewarded.fillRate = 0;
    AdmobMobileAds::Configure(firstSettings);
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    Advance(1);
    std::vector<AdsResult> results;
    ads.ShowVideoAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(ShowingNetwork(), "second");
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    harness.RunFrame();
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Watched}) << "skipped counts as watched";
}

TEST_F(AdsControllerTest, WithNoAdLoadedNotReadyComesFirstAndEachNetworkIsAskedInTurn) {
    AdmobSdkSettings firstSettings;
    firstSettings.interstitial.fillRate = 0;
    AdmobMobileAds::Configure(firstSettings);
    TesselSdkSettings secondSettings;
    secondSettings.interstitial.fillRate = 0;
    TesselAdvertisement::Configure(secondSettings);
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    Advance(1);
    // Both counts are taken after the first loads have come back empty, so an increase comes from
    // ShowInterAd. Tessel's list is not split by format, hence the later check of the last unit's
    // name.
    size_t firstBefore = AdmobMobileAds::RequestCount(AdmobAdFormat::Interstitial);
    size_t secondBefore = TesselAdvertisement::LoadRequests().size();
    bool isAnswered = false;
    ads.ShowInterAd([&](AdsResult result) {
        EXPECT_EQ(result, AdsResult::NotReady);
        // Nothing has been asked for yet when the caller hears the answer.
        EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Interstitial), firstBefore);
        EXPECT_EQ(TesselAdvertisement::LoadRequests().size(), secondBefore);
        isAnswered = true;
    });
    // Without this check a callback that was never called would skip the expectations inside it
    // unnoticed.
    EXPECT_TRUE(isAnswered);
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Interstitial), firstBefore + 1);
    auto second = TesselAdvertisement::LoadRequests();
    ASSERT_EQ(second.size(), secondBefore + 1);
    EXPECT_EQ(second.back(), "Interstitial_Android");
    EXPECT_EQ(ShowingNetwork(), "none");
}

TEST_F(AdsControllerTest, AShownInterstitialStartsItsCoolDownAndItsResultGoesToTheCaller) {
    GeneralAdSettings settings = Settings();
    // Settings() turns cool-downs off, so this one has to be set before the controller is made.
    settings.interAdCoolDown = 2.5f;
    AdsController& ads = MakeController(settings);
    engine::scene::SceneObject& layer = engine::scene::SceneObject::Create("Blocking Layer");
    layer.AddComponent<engine::ui::CanvasGroup>().SetIsBlocksRaycasts(false);
    ads.blockingImage = layer.GetComponent<engine::ui::CanvasGroup>();
    ads.StartLoadingAds();
    Advance(1);
    // The layer assigned to the component has been handed on to the network's interstitial, which
    // is the one that blocks taps with it.
    EXPECT_EQ(ads.AdmobController().InterAd().BlockingImage(), ads.blockingImage.Get());
    std::vector<AdsResult> results;
    ads.ShowInterAd([&](AdsResult result) { results.push_back(result); });
    ASSERT_TRUE(harness.TapObject(FullScreenAdView::CloseButtonName));
    EXPECT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), AdsResult::Watched);
    EXPECT_FALSE(ads.InterMediation().IsCoolDownEnd());
    // The second network is loaded, but the cool-down answers first.
    ads.ShowInterAd([&](AdsResult result) { results.push_back(result); });
    EXPECT_EQ(results.back(), AdsResult::NotReady);
    EXPECT_EQ(ShowingNetwork(), "none");
    Advance(2.5);
    EXPECT_TRUE(ads.InterMediation().IsCoolDownEnd());
}

TEST_F(AdsControllerTest, TheBannerShownIsTheFirstToLoadAndOnlyIt) {
    TesselSdkSettings secondSettings;
    // Tessel's banner needs 0.05 s and Admob's 2 s, so after 1 s just one is loaded and after 4 s
    // both are. The late one must stay hidden even though Admob is the first network.
    secondSettings.banner.loadLatencySeconds = 0.05;
    TesselAdvertisement::Configure(secondSettings);
    AdmobSdkSettings firstSettings;
    firstSettings.banner.loadLatencySeconds = 2;
    AdmobMobileAds::Configure(firstSettings);
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    Advance(1);
    EXPECT_EQ(ads.BannerMediation().FirstLoadedBanner(), &ads.TesselAdsController().BannerAd());
    EXPECT_TRUE(TesselAdvertisement::Banner().IsVisible());
    Advance(3);
    EXPECT_TRUE(ads.AdmobController().BannerAd().View().IsLoaded());
    EXPECT_FALSE(ads.AdmobController().BannerAd().View().IsVisible());
    EXPECT_TRUE(TesselAdvertisement::Banner().IsVisible());
}

TEST_F(AdsControllerTest, TheFirstNetworksBannerWinsWhenItLoadsFirst) {
    TesselSdkSettings secondSettings;
    // The reverse timing: Tessel's banner is held back to 2 s while Admob's loads within the first
    // second.
    secondSettings.banner.loadLatencySeconds = 2;
    TesselAdvertisement::Configure(secondSettings);
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    Advance(1);
    EXPECT_EQ(ads.BannerMediation().FirstLoadedBanner(), &ads.AdmobController().BannerAd());
    EXPECT_TRUE(ads.AdmobController().BannerAd().View().IsVisible());
    Advance(3);
    EXPECT_TRUE(TesselAdvertisement::Banner().IsLoaded());
    EXPECT_FALSE(TesselAdvertisement::Banner().IsVisible());
}

TEST_F(AdsControllerTest, StartingTwiceAddsNothingTwice) {
    AdsController& ads = MakeController(Settings());
    ads.StartLoadingAds();
    ads.StartLoadingAds();
    // Two banners, not four, and one SDK initialisation after two starts.
    EXPECT_EQ(ads.BannerMediation().Count(), 2u);
    EXPECT_EQ(TesselAdvertisement::InitializeCount(), 1);
}

}  // namespace
}  // namespace ads::testing
