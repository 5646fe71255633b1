/*
 * These tests follow the Tessel network from its start through loads, shows and the banner, and
 * compare the callbacks with an exact, ordered list of strings. One Recorder serves as listener
 * for all three kinds of call; the fixture's helpers mark when a call is in progress, which shows
 * whether a callback came from inside it. Callbacks arrive on the frame thread while frames run,
 * so no lock is needed, but nothing is heard until the test advances time. Settings go in before
 * the start, a start comes before loads that should succeed, and each successful show needs a load
 * of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/frame_loop.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "sdk_test_engine.h"

namespace platform::ads_sdk::testing {
namespace {

// Writes down every callback, in order, and whether it came inside a call of the test.
class Recorder : public ITesselInitializationListener,
                 public ITesselLoadListener,
                 public ITesselShowListener {
public:
    void OnInitializationComplete() override { Note("init complete"); }
    void OnInitializationFailed(TesselInitializationError error,
                                const std::string& message) override {
        // Keeps the message too, giving for example "init failed INTERNAL_ERROR Blocked."; failed
        // loads and shows record only the placement and the error kind.
        Note("init failed " + std::string(ToString(error)) + " " + message);
    }
    void OnTesselAdsAdLoaded(const std::string& placement) override { Note("loaded " + placement); }
    void OnTesselAdsFailedToLoad(const std::string& placement, TesselLoadError error,
                                 const std::string&) override {
        Note("load failed " + placement + " " + std::string(ToString(error)));
    }
    void OnTesselAdsShowFailure(const std::string& placement, TesselShowError error,
                                const std::string&) override {
        Note("show failed " + placement + " " + std::string(ToString(error)));
    }
    void OnTesselAdsShowStart(const std::string& placement) override { Note("start " + placement); }
    void OnTesselAdsShowClick(const std::string& placement) override { Note("click " + placement); }
    void OnTesselAdsShowComplete(const std::string& placement,
                                 TesselShowCompletionState state) override {
        // Any state other than Completed is written down as skipped.
        Note("complete " + placement +
             (state == TesselShowCompletionState::Completed ? " completed" : " skipped"));
    }

    std::vector<std::string> heard;
    // Raised by the fixture's helpers just around the call into the network, and lowered before
    // any frame runs.
    bool isInsideCall = false;
    // Stays set once raised, and clearing `heard` does not reset it, so a check at the end of a
    // test covers all the helper calls before it.
    bool wasCalledInside = false;

private:
    // Each callback passes through here, so the thread is checked for every one of them, in tests
    // that are about something else too.
    void Note(std::string what) {
        EXPECT_TRUE(engine::core::SynchronizationContext::FrameThread().IsCurrentThread());
        wasCalledInside = wasCalledInside || isInsideCall;
        heard.push_back(std::move(what));
    }
};

class TesselAdvertisementTest : public SdkTest {
protected:
    // Brings the network up and then empties the record, so that later comparisons need not list
    // "init complete". Entries from before the start are lost as well, so check those first.
    // Settings must be configured before this call.
    void Start() {
        recorder->isInsideCall = true;
        TesselAdvertisement::Initialize("5512347", true, recorder);
        recorder->isInsideCall = false;
        Advance(1);
        ASSERT_TRUE(TesselAdvertisement::IsInitialized());
        recorder->heard.clear();
    }
    // The second of frames after the call covers the default load latency, so the answer is on
    // record when this returns.
    void Load(const std::string& placement) {
        recorder->isInsideCall = true;
        TesselAdvertisement::Load(placement, recorder);
        recorder->isInsideCall = false;
        Advance(1);
    }
    // One frame is enough for the answer to a show; time for a video to run is up to the test.
    void Show(const std::string& placement) {
        recorder->isInsideCall = true;
        TesselAdvertisement::Show(placement, recorder);
        recorder->isInsideCall = false;
        RunFrame();
    }

    // Shared, so that a test can let go of it in the middle of a load. It is made once per test
    // and survives a TearDown() and SetUp() within it.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(TesselAdvertisementTest, StartingCallsBackOnTheFrameThreadAfterItsLatencyAndOnlyOnce) {
    TesselSdkSettings settings;
    settings.initializationLatencySeconds = 0.5;
    TesselAdvertisement::Configure(settings);
    TesselAdvertisement::Initialize("5512347", true, recorder);
    // At 0.45 s of 0.5 nothing may have been called; the next step brings the total to 0.55 s.
    Advance(0.45);
    EXPECT_TRUE(recorder->heard.empty());
    EXPECT_FALSE(TesselAdvertisement::IsInitialized());
    Advance(0.1);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"init complete"});
    TesselAdvertisement::Initialize("5512347", true, recorder);
    Advance(1);
    EXPECT_EQ(recorder->heard.size(), 1u) << "a second start is ignored";
    // The ignored second start is still counted as a call.
    EXPECT_EQ(TesselAdvertisement::InitializeCount(), 2);
    EXPECT_TRUE(TesselAdvertisement::IsTestMode());
}

TEST_F(TesselAdvertisementTest, FailedStartsNameTheErrorKind) {
    // Calls Initialize() directly, because Start() insists on success and would clear the very
    // entry to be checked.
    TesselAdvertisement::Initialize("", false, recorder);
    Advance(1);
    ASSERT_EQ(recorder->heard.size(), 1u);
    EXPECT_EQ(recorder->heard[0], "init failed INVALID_ARGUMENT The game ID is empty.");

    TearDown();
    SetUp();
    TesselSdkSettings settings;
    settings.isInitializationFailing = true;
    settings.initializationErrorMessage = "Blocked.";
    TesselAdvertisement::Configure(settings);
    TesselAdvertisement::Initialize("5512347", false, recorder);
    Advance(1);
    // The recorder still holds the first failure, so the newest entry is checked instead of the
    // whole list.
    EXPECT_EQ(recorder->heard.back(), "init failed INTERNAL_ERROR Blocked.");
    EXPECT_FALSE(TesselAdvertisement::IsInitialized());
}

TEST_F(TesselAdvertisementTest, LoadsAnswerOnTheFrameThreadNeverInsideTheCall) {
    Load("Interstitial_Android");
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"load failed Interstitial_Android "
                                                        "INITIALIZE_FAILED"});
    // Clears the refused load from the record, which is why it was checked first.
    Start();
    Load("Interstitial_Android");
    Load("Rewarded_Android");
    Load("Nowhere");
    // A banner placement exists but is not one for full-screen ads, so it is refused with the same
    // error as an unknown name.
    Load("Banner_Android");
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"loaded Interstitial_Android", "loaded Rewarded_Android",
                                        "load failed Nowhere INVALID_ARGUMENT",
                                        "load failed Banner_Android INVALID_ARGUMENT"}));
    EXPECT_FALSE(recorder->wasCalledInside);
    // One load before the start and four after it: refused requests are filed too.
    EXPECT_EQ(TesselAdvertisement::LoadRequests().size(), 5u);
}

TEST_F(TesselAdvertisementTest, NoFillAndFailingLoadsAreReportedAsSuch) {
    TesselSdkSettings settings;
    // The two settings lead to different errors: a network with nothing to show reports NO_FILL, a
    // broken load INTERNAL_ERROR.
    settings.interstitial.fillRate = 0;
    settings.rewarded.isLoadFailing = true;
    TesselAdvertisement::Configure(settings);
    Start();
    Load("Interstitial_Android");
    Load("Rewarded_Android");
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"load failed Interstitial_Android NO_FILL",
                                        "load failed Rewarded_Android INTERNAL_ERROR"}));
}

TEST_F(TesselAdvertisementTest, AnInterstitialCompletesWhenClosedAndIsUsedUp) {
    Start();
    Load("Interstitial_Android");
    Show("Interstitial_Android");
    EXPECT_TRUE(FullScreenAdView::IsAnyOpen());
    EXPECT_NE(Find("Test Ad Badge"), nullptr);
    ASSERT_TRUE(TapObject(FullScreenAdView::CallToActionName));
    // The button is still there after the tap on the call to action, so a click alone must not
    // close the ad.
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    RunFrame();
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"loaded Interstitial_Android", "start Interstitial_Android",
                                        "click Interstitial_Android",
                                        "complete Interstitial_Android completed"}));
    // Shown again without a new load, to prove that the first show used the ad up.
    Show("Interstitial_Android");
    EXPECT_EQ(recorder->heard.back(), "show failed Interstitial_Android NOT_READY");
    EXPECT_FALSE(recorder->wasCalledInside);
}

TEST_F(TesselAdvertisementTest, AVideoClosedBeforeItsEndIsSkippedAndOneWatchedToTheEndCompleted) {
    TesselSdkSettings settings;
    settings.rewardedVideoSeconds = 3;
    TesselAdvertisement::Configure(settings);
    Start();
    Load("Rewarded_Android");
    Show("Rewarded_Android");
    Advance(1);
    // Closed after 1 s of a 3 s video, which makes it skipped.
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    RunFrame();
    EXPECT_EQ(recorder->heard.back(), "complete Rewarded_Android skipped");

    // The skipped ad is used up too, so a second load is needed.
    Load("Rewarded_Android");
    Show("Rewarded_Android");
    // Stops the app's own time; the countdown must still run through its 3 s within the 3.1 s of
    // frames that follow.
    engine::core::Clock::Instance().SetTimeScale(0);
    Advance(3.1);
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    RunFrame();
    EXPECT_EQ(recorder->heard.back(), "complete Rewarded_Android completed");
}

// A host that waits when nothing asks for a frame must still count the ad down.
TEST_F(TesselAdvertisementTest, AnOpenVideoAsksForFramesUntilItsCountdownAndCloseDelayAreOver) {
    TesselSdkSettings settings;
    settings.rewardedVideoSeconds = 3;
    TesselAdvertisement::Configure(settings);
    Start();
    Load("Rewarded_Android");
    Show("Rewarded_Android");
    auto& loop = engine::scene::FrameLoop::Instance();
    Advance(1);
    EXPECT_TRUE(loop.IsFrameWanted());
    // Makes 3.5 s in all, past the 3 s countdown.
    Advance(2.5);
    // Allows 20 more frames, a third of a second, for the requests to end; a view that kept asking
    // would use them up and fail here.
    EXPECT_TRUE(RunUntil([&loop] { return !loop.IsFrameWanted(); }, 20));
    ASSERT_TRUE(TapObject(FullScreenAdView::CloseButtonName));
    RunFrame();
    EXPECT_EQ(recorder->heard.back(), "complete Rewarded_Android completed");
}

TEST_F(TesselAdvertisementTest, ShowFailuresAreReported) {
    TesselSdkSettings settings;
    settings.rewarded.isShowFailing = true;
    TesselAdvertisement::Configure(settings);
    // Not started yet, so this error takes precedence over the configured show failure.
    Show("Rewarded_Android");
    EXPECT_EQ(recorder->heard.back(), "show failed Rewarded_Android NOT_INITIALIZED");
    Start();
    // Loading works as usual, which shows that isShowFailing touches the show alone.
    Load("Rewarded_Android");
    Show("Rewarded_Android");
    EXPECT_EQ(recorder->heard.back(), "show failed Rewarded_Android VIDEO_PLAYER_ERROR");
    EXPECT_FALSE(FullScreenAdView::IsAnyOpen());
}

TEST_F(TesselAdvertisementTest, AListenerThatIsGoneHearsNothing) {
    Start();
    // Called directly, since the helper would run the frames, and so finish the load, before the
    // recorder could be dropped.
    TesselAdvertisement::Load("Interstitial_Android", recorder);
    std::weak_ptr<Recorder> weak = recorder;
    recorder.reset();
    Advance(1);
    // Once the load is over, nothing in the network may keep the listener alive.
    EXPECT_TRUE(weak.expired());
}

TEST_F(TesselAdvertisementTest, MetaDataIsKeptInOrderAndTheLastValueCounts) {
    TesselMetaData gdpr("gdpr");
    gdpr.Set("consent", "true");
    TesselAdvertisement::SetMetaData(gdpr);
    gdpr.Set("consent", "false");
    TesselAdvertisement::SetMetaData(gdpr);
    // Both calls are kept as separate entries, and a lookup takes the newest value for the key.
    EXPECT_EQ(TesselAdvertisement::ReceivedMetaData().size(), 2u);
    EXPECT_EQ(TesselAdvertisement::MetaDataValue("gdpr", "consent"), "false");
    // A category that was never set gives an empty string, not an error.
    EXPECT_EQ(TesselAdvertisement::MetaDataValue("privacy", "consent"), "");
    // Without consent the network serves non-personalised ads.
    Start();
    Load("Interstitial_Android");
    Show("Interstitial_Android");
    EXPECT_NE(Find("Ad Small Print"), nullptr);
    auto* print = Find("Ad Small Print")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(print->GetText(), "Non-personalised ad");
}

TEST_F(TesselAdvertisementTest, TheBannerLoadsHiddenShowsAndHides) {
    Start();
    int loaded = 0;
    std::string error;
    TesselBannerLoadOptions options;
    // The callbacks refer to locals of this test, which therefore have to live until the last
    // answer has come.
    options.loadCallback = [&] { ++loaded; };
    options.errorCallback = [&](const std::string& message) { error = message; };
    TesselAdvertisement::Banner().Load("Interstitial_Android", options);
    RunFrame();
    EXPECT_EQ(error, "No banner placement named 'Interstitial_Android'.");
    TesselAdvertisement::Banner().Load("Banner_Android", options);
    Advance(1);
    // Exactly one: the refused placement above must not have reached the load callback.
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(TesselAdvertisement::Banner().IsVisible()) << "shown only when asked";
    TesselAdvertisement::Banner().Show("Banner_Android");
    EXPECT_TRUE(TesselAdvertisement::Banner().IsVisible());
    // Hiding with false keeps the loaded banner for another show; true, further down, gives it up.
    TesselAdvertisement::Banner().Hide(false);
    EXPECT_FALSE(TesselAdvertisement::Banner().IsVisible());
    EXPECT_TRUE(TesselAdvertisement::Banner().IsLoaded());
    TesselAdvertisement::Banner().Hide(true);
    EXPECT_FALSE(TesselAdvertisement::Banner().IsLoaded());
}

}  // namespace
}  // namespace platform::ads_sdk::testing
