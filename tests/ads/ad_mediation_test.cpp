/*
 * Checks how the mediation classes choose among ad networks, using fakes whose loaded state and
 * outcomes the test controls. The full-screen fakes write their show and load calls to a shared
 * journal, and comparing it as a whole checks both which calls were made and their order.
 * Cool-downs run on the harness's virtual time, so their limits can be tested to hundredths of a
 * second. A cool-down starts with the outcome passed in through Report, not with the show itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/banner_ad_mediation.h"
#include "ads/inter_ad_mediation.h"
#include "ads/video_ad_mediation.h"
#include "ads_test_fixture.h"
#include "fake_ads.h"

namespace ads::testing {
namespace {

using Journal = std::vector<std::string>;

class AdMediationTest : public AdsTest {
protected:
    // An interstitial mediation over two fake networks, first then second.
    struct Waterfall {
        // Declared before the fakes because members are built in declaration order and both fakes
        // are constructed with it. The mediation comes last, so it is destroyed while the fakes it
        // was given still exist.
        Journal journal;
        FakeAds first{"first", journal};
        FakeAds second{"second", journal};
        InterAdMediation mediation;

        explicit Waterfall(float coolDown) : mediation(WithCoolDowns(coolDown, 0)) {
            mediation.AddToWaterfall(first);
            mediation.AddToWaterfall(second);
        }
    };

    static GeneralAdSettings WithCoolDowns(float inter, float video) {
        GeneralAdSettings settings;
        settings.interAdCoolDown = inter;
        settings.videoAdCoolDown = video;
        return settings;
    }

    // The result a request hands back, and the journal as it stood then.
    struct Answer {
        std::optional<AdsResult> result;
        Journal journalAtAnswer;
    };
    // The returned action holds references to both arguments, so they have to outlive any call to
    // it. It copies the journal at the moment of the answer, which lets a test tell calls made
    // before the answer from those made after.
    static AdsResultAction Recording(Answer& answer, const Journal& journal) {
        return [&answer, &journal](AdsResult result) {
            answer.result = result;
            answer.journalAtAnswer = journal;
        };
    }
};

TEST_F(AdMediationTest, CoolDownSecondsBecomeWholeMilliseconds) {
    // The product with 1000 is cut off, not rounded: 0.0019 s is 1.9 ms and gives 1. Negative
    // times become 0, and 1e12 s, far beyond int32_t, is held at INT32_MAX.
    const std::pair<float, int32_t> cases[] = {
        {2.5f, 2500}, {0.0005f, 0}, {5, 5000}, {0, 0}, {0.0019f, 1}, {-3, 0}, {1e12f, INT32_MAX},
    };
    for (auto [seconds, milliseconds] : cases) {
        EXPECT_EQ(AdMediationBaseClass::CoolDownMilliseconds(seconds), milliseconds) << seconds;
    }
}

TEST_F(AdMediationTest, TheFirstLoadedAdapterOfTheWaterfallShows) {
    Waterfall both(0);
    both.first.isLoaded = true;
    both.second.isLoaded = true;
    both.mediation.ShowAd({});
    EXPECT_EQ(both.journal, Journal{"first show"});

    Waterfall secondOnly(0);
    secondOnly.second.isLoaded = true;
    EXPECT_TRUE(secondOnly.mediation.IsLoaded());
    secondOnly.mediation.ShowAd({});
    EXPECT_EQ(secondOnly.journal, Journal{"second show"});
}

TEST_F(AdMediationTest, WithNoAdLoadedNotReadyComesBeforeTheLoadsWhichGoInWaterfallOrder) {
    for (bool isWithAction : {true, false}) {
        SCOPED_TRACE(isWithAction);
        Waterfall none(0);
        Answer answer;
        // The false round passes an empty action: the loads must start even when nobody waits for
        // the answer.
        none.mediation.ShowAd(isWithAction ? Recording(answer, none.journal) : AdsResultAction());
        EXPECT_EQ(none.journal, (Journal{"first load", "second load"}));
        if (isWithAction) {
            EXPECT_EQ(answer.result, AdsResult::NotReady);
            EXPECT_TRUE(answer.journalAtAnswer.empty()) << "NotReady before any load";
        }
        EXPECT_TRUE(none.mediation.IsCoolDownEnd()) << "nothing shown: no cool-down";
    }
}

TEST_F(AdMediationTest, AfterAnOutcomeRequestsAnswerNotReadyWithoutLoadingUntilTheCoolDownEnds) {
    // A failed or unready outcome starts the cool-down just as a watched ad does.
    for (AdsResult outcome : {AdsResult::Watched, AdsResult::NotReady, AdsResult::Error}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Waterfall waterfall(2.5f);
        waterfall.first.isLoaded = true;
        Answer shown;
        waterfall.mediation.ShowAd(Recording(shown, waterfall.journal));
        waterfall.first.Report(outcome);
        EXPECT_EQ(shown.result, outcome) << "passed on unchanged";
        EXPECT_FALSE(waterfall.mediation.IsCoolDownEnd());

        waterfall.journal.clear();
        Answer during;
        waterfall.mediation.ShowAd(Recording(during, waterfall.journal));
        EXPECT_EQ(during.result, AdsResult::NotReady);
        EXPECT_TRUE(waterfall.journal.empty()) << "no show, no load";

        // 2.49 s is just short of the 2.5 s cool-down; the next 0.02 s brings it to 2.51.
        harness.AdvanceTime(2.49);
        EXPECT_FALSE(waterfall.mediation.IsCoolDownEnd());
        harness.AdvanceTime(0.02);
        EXPECT_TRUE(waterfall.mediation.IsCoolDownEnd());
        // Showing does not clear the fake's isLoaded, so first can serve again without being
        // reloaded.
        waterfall.mediation.ShowAd({});
        EXPECT_EQ(waterfall.journal, Journal{"first show"});
    }
}

TEST_F(AdMediationTest, ARequestWhileAnAdIsOnScreenIsHandledLikeAnyOther) {
    Waterfall waterfall(5);
    waterfall.first.isLoaded = true;
    waterfall.mediation.ShowAd({});
    // The outcome has not come yet: no cool-down runs.
    waterfall.first.isLoaded = false;
    waterfall.second.isLoaded = true;
    waterfall.mediation.ShowAd({});
    EXPECT_EQ(waterfall.journal, (Journal{"first show", "second show"}));
}

TEST_F(AdMediationTest, TheInterstitialAndRewardedCoolDownsAreSeparate) {
    Journal journal;
    FakeAds inter("inter", journal);
    FakeAds video("video", journal);
    GeneralAdSettings settings = WithCoolDowns(10, 20);
    InterAdMediation interMediation(settings);
    VideoAdMediation videoMediation(settings);
    interMediation.AddToWaterfall(inter);
    videoMediation.AddToWaterfall(video);
    inter.isLoaded = true;
    video.isLoaded = true;

    interMediation.ShowAd({});
    inter.Report(AdsResult::Watched);
    videoMediation.ShowAd({});
    EXPECT_EQ(journal.back(), "video show") << "an interstitial cool-down leaves videos alone";
    video.Report(AdsResult::Watched);
    harness.AdvanceTime(10.01);
    EXPECT_TRUE(interMediation.IsCoolDownEnd());
    EXPECT_FALSE(videoMediation.IsCoolDownEnd());
    interMediation.ShowAd({});
    EXPECT_EQ(journal.back(), "inter show") << "a video cool-down leaves interstitials alone";
}

TEST_F(AdMediationTest, OfTwoOverlappingCoolDownsTheFirstToEndEndsIt) {
    Waterfall waterfall(3);
    waterfall.first.isLoaded = true;
    waterfall.mediation.ShowAd({});
    waterfall.first.isLoaded = false;
    waterfall.second.isLoaded = true;
    waterfall.mediation.ShowAd({});
    // This cool-down runs from 0 to 3 s, and the one of second, reported at 1 s, would run to 4 s.
    // At 2.99 s neither is over; at 3.01 s the earlier one ends the wait although the later has
    // time left.
    waterfall.first.Report(AdsResult::Watched);
    harness.AdvanceTime(1);
    waterfall.second.Report(AdsResult::Watched);
    harness.AdvanceTime(1.99);
    EXPECT_FALSE(waterfall.mediation.IsCoolDownEnd());
    harness.AdvanceTime(0.02);
    EXPECT_TRUE(waterfall.mediation.IsCoolDownEnd());
}

TEST_F(AdMediationTest, OnlyTheFirstBannerToLoadIsShownAndForGood) {
    FakeBanner first;
    FakeBanner second;
    {
        BannerAdMediation mediation;
        mediation.AddToWaterfall(first);
        mediation.AddToWaterfall(second);
        // second loads first and wins, though it was added last; the two later loads must change
        // nothing.
        second.Load();
        first.Load();
        second.Load();
        EXPECT_EQ(mediation.FirstLoadedBanner(), &second);
        EXPECT_EQ(second.showCount, 1);
        EXPECT_EQ(first.showCount, 0);
        EXPECT_EQ(first.hideCount + second.hideCount, 0) << "never hidden or swapped";
        // Checked while the mediation is still alive, so it is the first load that ended both
        // subscriptions, not the destructor.
        EXPECT_FALSE(first.OnLoadedEvent().HasSubscribers());
        EXPECT_FALSE(second.OnLoadedEvent().HasSubscribers());
    }
    FakeBanner later;
    {
        BannerAdMediation mediation;
        mediation.AddToWaterfall(later);
    }
    EXPECT_FALSE(later.OnLoadedEvent().HasSubscribers()) << "a mediation that goes lets go";
}

}  // namespace
}  // namespace ads::testing
