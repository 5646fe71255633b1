/*
 * Exercises banner and native ads of the ads SDK on a clock that the tests advance themselves. Ad
 * events are raised on a separate event thread, so handlers count in atomics or write under a
 * mutex, and the tests wait with RunUntil or Settle before they judge. A banner draws itself, but
 * only after the handlers of its loaded event have run. A native ad only delivers texts and
 * textures: the app registers its own objects with the ad, and taps on their box colliders become
 * clicks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "platform/ads_sdk/admob_ad_loader.h"
#include "platform/ads_sdk/admob_banner_view.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/admob_native_ad.h"
#include "platform/ads_sdk/admob_native_click_tracker.h"
#include "platform/ads_sdk/banner_strip_view.h"
#include "sdk_test_engine.h"

namespace platform::ads_sdk::testing {
namespace {

using engine::scene::SceneObject;

class AdmobBannerTest : public SdkTest {};

TEST_F(AdmobBannerTest, ALoadedBannerIsDrawnAtTheBottomAfterItsLoadedEventHasBeenRaised) {
    auto banner = AdmobBannerView::Create(std::string(AdmobMobileAds::TestBannerId),
                                          AdmobAdSize::Banner, AdmobAdPosition::Bottom);
    std::atomic<int> loaded = 0;
    std::atomic<bool> wasVisibleWhenRaised = true;
    banner->OnBannerAdLoaded().Subscribe([&] {
        ++loaded;
        wasVisibleWhenRaised = false;
    });
    banner->LoadAd(AdmobAdRequest());
    Advance(1);
    EXPECT_TRUE(banner->IsLoaded());
    // The banner counts as loaded once the clock has passed its latency, but it is drawn later,
    // after the event thread has dealt with the event, so this has to wait.
    EXPECT_TRUE(RunUntil([&] { return banner->IsVisible(); }));
    EXPECT_EQ(loaded, 1);
    SceneObject* strip = Find(BannerStripView::StripName);
    ASSERT_NE(strip, nullptr);
    // 320 × 50 points on a 540-pixel-wide screen: 480 × 75 pixels, bottom centre.
    engine::math::Rect onScreen = strip->Transform().WorldRect();
    // Both sides grow by 540 / 360 = 1.5, which gives 320 × 1.5 = 480 and 50 × 1.5 = 75. The
    // centre is half of 540, and y 0 is the bottom edge.
    EXPECT_NEAR(onScreen.width, 480, 0.5);
    EXPECT_NEAR(onScreen.height, 75, 0.5);
    EXPECT_NEAR(onScreen.y, 0, 0.5);
    EXPECT_NEAR(onScreen.Center().x, 270, 0.5);
}

TEST_F(AdmobBannerTest, AHandlerThatHidesTheBannerKeepsItOffTheScreen) {
    auto banner = AdmobBannerView::Create("unit", AdmobAdSize::Banner, AdmobAdPosition::Bottom);
    std::atomic<int> loaded = 0;
    banner->OnBannerAdLoaded().Subscribe([&] {
        // Runs on the event thread while the frame thread goes on, which is why the banner may not
        // be drawn until its handlers are done.
        banner->Hide();
        ++loaded;
    });
    banner->LoadAd(AdmobAdRequest());
    // Checked every frame: the strip is never drawn.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrame();
        // Waiting for the event thread in each frame lets a pending Hide finish before the check,
        // so the result does not depend on thread timing.
        AdmobEventThread::Instance().WaitIdle();
        ASSERT_FALSE(banner->IsVisible()) << "frame " << frame;
    }
    // Without this the loop above would also pass if the ad had never loaded.
    EXPECT_EQ(loaded, 1);
    // Hiding does not use the ad up: Show puts it on screen without another load.
    banner->Show();
    EXPECT_TRUE(banner->IsVisible());
}

TEST_F(AdmobBannerTest, ARefreshingBannerRaisesLoadedForEveryNewAd) {
    AdmobSdkSettings settings;
    settings.bannerRefreshSeconds = 2;
    AdmobMobileAds::Configure(settings);
    auto banner = AdmobBannerView::Create("unit", AdmobAdSize::Banner, AdmobAdPosition::Bottom);
    std::atomic<int> loaded = 0;
    banner->OnBannerAdLoaded().Subscribe([&] { ++loaded; });
    banner->LoadAd(AdmobAdRequest());
    Advance(1);
    EXPECT_TRUE(RunUntil([&] { return loaded == 1; }));
    // The first second brought the first ad, and these two pass one refresh interval and bring the
    // second. That makes two requests for a single call of LoadAd.
    Advance(2);
    EXPECT_TRUE(RunUntil([&] { return loaded == 2; }));
    EXPECT_EQ(AdmobMobileAds::RequestCount(AdmobAdFormat::Banner), 2u);
}

TEST_F(AdmobBannerTest, ABannerLoadFailureCarriesTheNetworksMessage) {
    AdmobSdkSettings settings;
    // A fill rate of 0 means that no request gets an ad.
    settings.banner.fillRate = 0;
    AdmobMobileAds::Configure(settings);
    auto banner = AdmobBannerView::Create("unit", AdmobAdSize::Banner, AdmobAdPosition::Bottom);
    std::mutex mutex;
    std::string message;
    // The text is copied out inside the handler, so the error pointer is not used after the call.
    // The mutex is needed because a string, unlike a counter, cannot be atomic.
    banner->OnBannerAdLoadFailed().Subscribe([&](const AdmobAdError* error) {
        std::lock_guard lock(mutex);
        message = error->GetMessage();
    });
    banner->LoadAd(AdmobAdRequest());
    Advance(1);
    EXPECT_TRUE(RunUntil([&] {
        std::lock_guard lock(mutex);
        return !message.empty();
    }));
    EXPECT_EQ(message, "No fill: no ad to show for this request.");
    EXPECT_FALSE(banner->IsVisible());
}

class AdmobNativeTest : public SdkTest {
protected:
    // A canvas with one element that has a box collider over its rectangle.
    SceneObject& Element(const std::string& name, engine::math::Vector2 position) {
        // Made on first use and then shared, so tests without elements get no canvas.
        if (_canvas == nullptr) {
            _canvas = &SceneObject::Create("Canvas");
            _canvas->AddComponent<engine::ui::Canvas>();
        }
        SceneObject& element = SceneObject::Create(name, _canvas);
        element.Transform().SetAnchors({0, 0}, {0, 0});
        element.Transform().SetAnchoredPosition(position);
        element.Transform().SetSizeDelta({100, 40});
        // The collider is as large as the element, 100 by 40, so a tap hits it exactly where the
        // element lies.
        element.AddComponent<engine::physics::BoxCollider>().SetSize({100, 40, 1});
        return element;
    }

    // Loads one ad and steps frames until it arrives. The result is null if none came, so check it
    // before use.
    std::shared_ptr<AdmobNativeAd> LoadOne(const std::shared_ptr<AdmobAdLoader>& loader) {
        std::mutex mutex;
        std::shared_ptr<AdmobNativeAd> ad;
        uint64_t id = loader->OnNativeAdLoaded().Subscribe(
            [&](AdmobAdLoader* sender, const AdmobNativeAdEventArgs& args) {
                EXPECT_EQ(sender, loader.get());
                std::lock_guard lock(mutex);
                ad = args.nativeAd;
            });
        loader->LoadAd(AdmobAdRequest());
        Advance(1);
        // The lock is taken anew for each check and released between frames; held throughout, it
        // would block the handler that stores the ad.
        RunUntil([&] {
            std::lock_guard lock(mutex);
            return ad != nullptr;
        });
        // The handler refers to local variables, so it must be gone before this method returns. A
        // later load would otherwise write to dead ones.
        loader->OnNativeAdLoaded().Remove(id);
        return ad;
    }

    SceneObject* _canvas = nullptr;
};

TEST_F(AdmobNativeTest, ALoaderNeedsAnAdFormat) {
    // A builder that was given no format throws instead of returning a loader.
    EXPECT_THROW(AdmobAdLoader::Builder("unit").Build(), std::invalid_argument);
    EXPECT_NE(AdmobAdLoader::Builder("unit").ForNativeAd().Build(), nullptr);
}

TEST_F(AdmobNativeTest, NativeAdsCarryTheirPartsAndTestAdsSayItInTheHeadline) {
    auto loader =
        AdmobAdLoader::Builder(std::string(AdmobMobileAds::TestNativeId)).ForNativeAd().Build();
    auto first = LoadOne(loader);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetHeadlineText(), "Test ad: First headline");
    EXPECT_EQ(first->GetBodyText(), "First body");
    EXPECT_EQ(first->GetAdvertiserText(), "First advertiser");
    EXPECT_EQ(first->GetCallToActionText(), "Open");
    EXPECT_NE(first->GetIconTexture(), nullptr);
    EXPECT_EQ(first->GetImageTextures().size(), 1u);
    EXPECT_NE(first->GetAdChoicesLogoTexture(), nullptr);

    AdmobSdkSettings settings;
    settings.languageCode = "ru";
    AdmobMobileAds::Configure(settings);
    // This second load gets the second ad although another loader makes it, and its unit is no
    // test unit, so the headline has no "Test ad: " in front. Parts the ad lacks come back as
    // empty text, a null texture or an empty list.
    auto production = AdmobAdLoader::Builder("ca-app-pub-1/2").ForNativeAd().Build();
    auto second = LoadOne(production);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetHeadlineText(), "Second headline") << "English when no Russian text";
    EXPECT_EQ(second->GetBodyText(), "");
    EXPECT_EQ(second->GetIconTexture(), nullptr);
    EXPECT_TRUE(second->GetImageTextures().empty());
}

TEST_F(AdmobNativeTest, OnlyObjectsWithABoxColliderCanBeRegistered) {
    auto loader = AdmobAdLoader::Builder("unit").ForNativeAd().Build();
    auto ad = LoadOne(loader);
    ASSERT_NE(ad, nullptr);
    SceneObject& plain = SceneObject::Create("Plain");
    EXPECT_FALSE(ad->RegisterHeadlineTextGameObject(plain));
    SceneObject& element = Element("Headline", {100, 100});
    EXPECT_TRUE(ad->RegisterHeadlineTextGameObject(element));
    // The refused object is not listed, so only the element with the collider counts.
    EXPECT_EQ(ad->RegisteredObjects().size(), 1u);
}

TEST_F(AdmobNativeTest, ATapInsideAnEnabledRegisteredColliderIsAClick) {
    auto loader = AdmobAdLoader::Builder("unit").ForNativeAd().Build();
    std::atomic<int> clicks = 0;
    loader->OnNativeAdClicked().Subscribe([&](AdmobAdLoader* sender) {
        EXPECT_EQ(sender, loader.get());
        ++clicks;
    });
    auto ad = LoadOne(loader);
    ASSERT_NE(ad, nullptr);
    SceneObject& element = Element("Call To Action", {100, 100});
    ASSERT_TRUE(ad->RegisterCallToActionGameObject(element));
    RunFrame();

    Tap({40, 40});  // outside
    // A wrong click would arrive late from the event thread, so the count is read only once things
    // have settled.
    Settle();
    EXPECT_EQ(clicks, 0);
    Tap({100, 100});
    EXPECT_TRUE(RunUntil([&] { return clicks == 1; }));

    // A drag that starts on the ad is no click.
    auto& events = engine::ui::EventSystem::Instance();
    // The pointer goes 30 to the right and returns, so press and release are at the same point
    // inside the collider. Only the movement between them tells this from a tap.
    events.InjectPointerDown({100, 100});
    RunFrame();
    events.InjectPointerMove({130, 100});
    RunFrame();
    events.InjectPointerMove({100, 100});
    events.InjectPointerUp({100, 100});
    RunFrame();
    Settle();
    EXPECT_EQ(clicks, 1);

    // A switched-off collider is no tap target.
    element.GetComponent<engine::physics::BoxCollider>()->SetEnabled(false);
    // The object is still registered and only its collider is off, so the count stays at the 1
    // from the first tap.
    Tap({100, 100});
    Settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdmobNativeTest, AnObjectRegisteredWithANewAdNoLongerClicksTheOldOne) {
    auto oldLoader = AdmobAdLoader::Builder("unit").ForNativeAd().Build();
    auto newLoader = AdmobAdLoader::Builder("unit").ForNativeAd().Build();
    std::atomic<int> oldClicks = 0;
    std::atomic<int> newClicks = 0;
    oldLoader->OnNativeAdClicked().Subscribe([&](AdmobAdLoader*) { ++oldClicks; });
    newLoader->OnNativeAdClicked().Subscribe([&](AdmobAdLoader*) { ++newClicks; });
    auto oldAd = LoadOne(oldLoader);
    auto newAd = LoadOne(newLoader);
    SceneObject& element = Element("Headline", {100, 100});
    oldAd->RegisterHeadlineTextGameObject(element);
    // Registering with the second ad takes the object away from the first, so one tap never counts
    // for two ads.
    newAd->RegisterHeadlineTextGameObject(element);
    RunFrame();
    Tap({100, 100});
    EXPECT_TRUE(RunUntil([&] { return newClicks == 1; }));
    EXPECT_EQ(oldClicks, 0);
    EXPECT_FALSE(oldAd->IsRegistered(element));
}

}  // namespace
}  // namespace platform::ads_sdk::testing
