/*
 * These tests drive the interstitial and rewarded ad objects through loading, showing and closing
 * on the fixture's virtual clock. An ad is created, usually given the shared listeners, and asked
 * to load; the test then advances frames past the configured latencies and checks the ad's state
 * and what was raised. State such as IsLoaded() is read straight after the frames, while events
 * come from the SDK's own thread, so the test waits for them with RunUntil() or Settle() before it
 * trusts a count. Counters and error lists sit behind one mutex, because that thread writes them
 * while the test thread reads. Settings are configured before the ad that depends on them is
 * created.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/clock.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_interstitial_ad.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/admob_rewarded_ad.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "sdk_test_engine.h"

namespace platform::ads_sdk::testing {
namespace {

// What an ad object raised, and on which threads.
struct Heard {
    // Held by the callbacks while they write, since they run on the SDK's thread and the test
    // polls from its own.
    std::mutex mutex;
    int loaded = 0;
    int opened = 0;
    int closed = 0;
    int rewards = 0;
    std::vector<std::string> loadErrors;
    std::vector<std::string> showErrors;
    bool isAnyOnFrameThread = false;

    // Call it with the mutex held. The flag is only ever raised, so one event on the frame thread
    // marks the whole test.
    void Note() {
        if (engine::core::SynchronizationContext::FrameThread().IsCurrentThread()) {
            isAnyOnFrameThread = true;
        }
    }
};

class AdmobFullScreenAdTest : public SdkTest {
protected:
    // Subscribes to the events both ad kinds share and hands the same ad back, so creating and
    // listening fit in one expression. Rewards are not among them: the rewarded tests add that
    // subscription themselves. The callbacks capture the fixture, so it has to outlive whatever
    // the ad may still raise.
    template <class Ad>
    std::shared_ptr<Ad> Listen(std::shared_ptr<Ad> ad) {
        ad->OnAdLoaded().Subscribe([this] { Count(heard.loaded); });
        ad->OnAdOpening().Subscribe([this] { Count(heard.opened); });
        ad->OnAdClosed().Subscribe([this] { Count(heard.closed); });
        ad->OnAdFailedToLoad().Subscribe([this](const AdmobAdError* error) {
            std::lock_guard lock(heard.mutex);
            heard.Note();
            heard.loadErrors.push_back(error->GetMessage());
        });
        ad->OnAdFailedToShow().Subscribe([this](const AdmobAdError* error) {
            std::lock_guard lock(heard.mutex);
            heard.Note();
            heard.showErrors.push_back(error->GetMessage());
        });
        return ad;
    }
    // The counter must be a member of `heard`, as it is that object's mutex which guards the
    // increment.
    void Count(int& counter) {
        std::lock_guard lock(heard.mutex);
        heard.Note();
        ++counter;
    }
    // Takes a reference so that the value is fetched under the lock; an int passed by value would
    // be read before the lock is taken.
    int Read(const int& counter) {
        std::lock_guard lock(heard.mutex);
        return counter;
    }

    // Lives as long as the fixture object, so a TearDown() and SetUp() inside a test leave the old
    // entries in place.
    Heard heard;
};

TEST_F(AdmobFullScreenAdTest, LoadEndsAfterItsLatencyOnTheVirtualClockAndRaisesOnTheSdkThread) {
    AdmobSdkSettings settings;
    settings.initializationLatencySeconds = 0.1;
    settings.interstitial.loadLatencySeconds = 0.5;
    AdmobMobileAds::Configure(settings);
    auto ad = Listen(AdmobInterstitialAd::Create(std::string(AdmobMobileAds::TestInterstitialId)));
    ad->LoadAd(AdmobAdRequest());

    // The start (0.1 s) comes first, then the load's own 0.5 s.
    Advance(0.55);
    // Gives an event raised too early the chance to arrive, so that the zero below means
    // something. At 0.55 s the load still lacks 0.05 s of its 0.1 + 0.5 s.
    Settle();
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(Read(heard.loaded), 0);
    Advance(0.1);
    // Now 0.65 s have passed. The state changes with the frames, but the event still has to come
    // through the SDK's thread, hence the wait on the next check.
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(RunUntil([&] { return Read(heard.loaded) == 1; }));
    EXPECT_FALSE(heard.isAnyOnFrameThread);
    EXPECT_TRUE(AdmobMobileAds::IsInitialized());
}

TEST_F(AdmobFullScreenAdTest, OutcomesOfLoadsFollowTheSettings) {
    struct Case {
        const char* name;
        AdFormatSettings format;
        bool isStartFailing;
        std::string unitId;
        std::string expectedError;  // empty: the ad loads
    };
    AdFormatSettings failing;
    failing.isLoadFailing = true;
    failing.loadErrorMessage = "Network error: unreachable.";
    AdFormatSettings empty;
    // With a fill rate of 0 the request itself succeeds, yet no ad comes back, which is a
    // different error from a failing network.
    empty.fillRate = 0;
    const std::string unit(AdmobMobileAds::TestInterstitialId);
    const std::vector<Case> cases = {
        {"filled", {}, false, unit, ""},
        {"no fill", empty, false, unit, "No fill: no ad to show for this request."},
        {"network failure", failing, false, unit, "Network error: unreachable."},
        {"failed start", {}, true, unit, "Internal error: the Mobile Ads SDK did not start."},
        {"empty unit", {}, false, "", "Invalid request: the ad unit ID is empty."},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The framework has already run SetUp() once, so each round first undoes the earlier one;
        // the framework's own TearDown() then matches the last SetUp().
        TearDown();
        SetUp();
        // Errors of the earlier case would otherwise break the check for exactly one error.
        heard.loadErrors.clear();
        AdmobSdkSettings settings;
        settings.interstitial = test.format;
        settings.isInitializationFailing = test.isStartFailing;
        AdmobMobileAds::Configure(settings);
        auto ad = Listen(AdmobInterstitialAd::Create(test.unitId));
        ad->LoadAd(AdmobAdRequest());
        Advance(1);
        Settle();
        EXPECT_EQ(ad->IsLoaded(), test.expectedError.empty());
        // Taken only after Settle(), and released at the end of the round. Held across WaitIdle(),
        // it would block a callback that needs the same mutex, and the wait would never end.
        std::lock_guard lock(heard.mutex);
        if (test.expectedError.empty()) {
            EXPECT_TRUE(heard.loadErrors.empty());
        } else {
            // Fatal on purpose: the next line indexes the list, which must not be empty.
            ASSERT_EQ(heard.loadErrors.size(), 1u);
            EXPECT_EQ(heard.loadErrors[0], test.expectedError);
        }
    }
}

TEST_F(AdmobFullScreenAdTest, RequestsAreFiledWithTheirExtras) {
    auto ad = AdmobInterstitialAd::Create("ca-app-pub-1111111111111111/2222222222");
    AdmobAdRequest request;
    request.AddExtra("npa", "1");
    ad->LoadAd(request);
    // No frame runs between the load and this read, so the request has to be on file by the time
    // LoadAd() returns.
    std::vector<AdmobRequestRecord> requests = AdmobMobileAds::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].format, AdmobAdFormat::Interstitial);
    EXPECT_EQ(requests[0].unitId, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(requests[0].request.Extra("npa"), "1");
    // The extra "npa" with the value "1" is what makes a request count as non-personalised.
    EXPECT_TRUE(requests[0].request.IsNonPersonalized());
}

TEST_F(AdmobFullScreenAdTest, InterstitialCoversTheScreenUntilItsCloseButtonIsTapped) {
    auto ad = Listen(AdmobInterstitialAd::Create(std::string(AdmobMobileAds::TestInterstitialId)));
    ad->LoadAd(AdmobAdRequest());
    Advance(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(ad->IsShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "showing uses the ad up";
    EXPECT_TRUE(FullScreenAdView::IsAnyOpen());
    // Test units serve test ads.
    EXPECT_NE(Find("Test Ad Badge"), nullptr);
    // Taps work while the app's clock stands still.
    engine::core::Clock::Instance().SetTimeScale(0);
    RunFrame();
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    // Waiting for the close is enough for both counts: the opening is expected to have been raised
    // before it.
    EXPECT_TRUE(RunUntil([&] { return Read(heard.closed) == 1; }));
    EXPECT_EQ(Read(heard.opened), 1);
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_FALSE(heard.isAnyOnFrameThread);
}

TEST_F(AdmobFullScreenAdTest, ShowFailuresAreRaisedAsFailedToShow) {
    auto notLoaded = Listen(AdmobInterstitialAd::Create("unit"));
    notLoaded->Show();
    // Read() only serves the counters, so the predicate takes the lock itself to look at the
    // list's size.
    EXPECT_TRUE(RunUntil([&] {
        std::lock_guard lock(heard.mutex);
        return heard.showErrors.size() == 1;
    }));
    EXPECT_EQ(heard.showErrors[0], "The ad is not ready to be shown.");

    AdmobSdkSettings settings;
    settings.interstitial.isShowFailing = true;
    settings.interstitial.showErrorMessage = "Renderer lost.";
    AdmobMobileAds::Configure(settings);
    // Both ads report into the same list, so this one's error is the second entry and the wait
    // below is for a size of 2.
    auto failing = Listen(AdmobInterstitialAd::Create("unit"));
    failing->LoadAd(AdmobAdRequest());
    Advance(1);
    failing->Show();
    EXPECT_TRUE(RunUntil([&] {
        std::lock_guard lock(heard.mutex);
        return heard.showErrors.size() == 2;
    }));
    EXPECT_EQ(heard.showErrors[1], "Renderer lost.");
    EXPECT_FALSE(FullScreenAdView::IsAnyOpen());
}

TEST_F(AdmobFullScreenAdTest, RewardedVideoEarnsItsRewardAfterItsCountdownOfRealTime) {
    AdmobSdkSettings settings;
    settings.rewardedVideoSeconds = 2;
    AdmobMobileAds::Configure(settings);
    auto ad = Listen(AdmobRewardedAd::Create(std::string(AdmobMobileAds::TestRewardedId)));
    // Listen() leaves this event out, since an interstitial has no reward to give.
    ad->OnUserEarnedReward().Subscribe([this](const AdmobReward&) { Count(heard.rewards); });
    ad->LoadAd(AdmobAdRequest());
    Advance(1);
    ad->Show();
    // The app stops its own time while the video runs; the countdown does not.
    engine::core::Clock::Instance().SetTimeScale(0);
    Advance(1.9);
    // At 1.9 s of 2 a reward would be too early; settling lets a wrong one show up before the
    // count is read.
    Settle();
    EXPECT_EQ(Read(heard.rewards), 0);
    // Brings the total to 2.1 s, just past the countdown.
    Advance(0.2);
    EXPECT_TRUE(RunUntil([&] { return Read(heard.rewards) == 1; }));
    EXPECT_EQ(Read(heard.closed), 0) << "the reward comes before the close";
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    EXPECT_TRUE(RunUntil([&] { return Read(heard.closed) == 1; }));
    // Closing after the reward must not grant it a second time.
    EXPECT_EQ(Read(heard.rewards), 1);
}

TEST_F(AdmobFullScreenAdTest, RewardedVideoClosedEarlyEarnsNothing) {
    auto ad = Listen(AdmobRewardedAd::Create(std::string(AdmobMobileAds::TestRewardedId)));
    ad->OnUserEarnedReward().Subscribe([this](const AdmobReward&) { Count(heard.rewards); });
    ad->LoadAd(AdmobAdRequest());
    Advance(1);
    ad->Show();
    Advance(1);
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    EXPECT_TRUE(RunUntil([&] { return Read(heard.closed) == 1; }));
    // Runs well on after the close, to show that the countdown does not go on without its view and
    // pay out late.
    Advance(10);
    Settle();
    EXPECT_EQ(Read(heard.rewards), 0);
}

TEST_F(AdmobFullScreenAdTest, TheCreativeFitsTallShortAndLandscapeScreensWithoutOverlaps) {
    // Find() sees active objects only, so all nine parts, the countdown and the close button among
    // them, must be present at the same time.
    const std::vector<std::string_view> parts = {
        "Ad Image",       "Ad Icon",           "Ad Headline",  "Ad Advertiser",  "Ad Body",
        "Ad Small Print", "Ad Call To Action", "Ad Countdown", "Ad Close Button"};
    for (auto [width, height] : {std::pair{540, 960}, {540, 720}, {1280, 720}, {720, 540}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // A fresh engine and fresh networks for each screen.
        TearDown();
        SetUp();
        engine::render::Screen::Instance().SetPixelSize(width, height);
        auto ad = AdmobRewardedAd::Create(std::string(AdmobMobileAds::TestRewardedId));
        ad->LoadAd(AdmobAdRequest());
        Advance(1);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        RunFrame();
        RunFrame();
        const engine::math::Rect screen{0, 0, static_cast<float>(width),
                                        static_cast<float>(height)};
        std::vector<engine::math::Rect> rects;
        for (std::string_view part : parts) {
            engine::scene::SceneObject* object = Find(part);
            ASSERT_NE(object, nullptr) << part;
            const engine::math::Rect rect = object->Transform().WorldRect();
            // Half a pixel of slack absorbs rounding in the layout: on a 540 wide screen a right
            // edge of 540.5 still passes and 541 does not.
            EXPECT_TRUE(rect.XMin() >= screen.XMin() - 0.5f &&
                        rect.YMin() >= screen.YMin() - 0.5f &&
                        rect.XMax() <= screen.XMax() + 0.5f && rect.YMax() <= screen.YMax() + 0.5f)
                << part << " leaves the screen";
            // A missing part ends the test above, so rects[i] always belongs to parts[i], which
            // the messages below depend on.
            rects.push_back(rect);
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            // Starting at i + 1 compares each pair once and no part with itself: nine parts make
            // 36 pairs.
            for (size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_FALSE(rects[i].Overlaps(rects[j])) << parts[i] << " overlaps " << parts[j];
            }
        }
        ad.reset();
    }
}

TEST_F(AdmobFullScreenAdTest, AnAdObjectDroppedWhileItsLoadRunsRaisesNothing) {
    auto ad = Listen(AdmobInterstitialAd::Create("unit"));
    ad->LoadAd(AdmobAdRequest());
    // Drops the test's only reference before any frame has run, so the load's latency runs out
    // with no ad left to report to.
    ad.reset();
    Advance(1);
    Settle();
    EXPECT_EQ(Read(heard.loaded), 0);
}

}  // namespace
}  // namespace platform::ads_sdk::testing
