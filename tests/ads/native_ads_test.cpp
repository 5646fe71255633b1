/*
 * Follows native ads from the SDK's requests to the places that show them. Places come from a
 * pool, register with the native ad controller as frames run, and are paired with loaded ads in
 * order of arrival; whichever side is early waits in a queue of its own. A click takes the ad away
 * and puts its place back in the queue. The cover tests then lay panels over the places and check
 * that their tap targets go off and come back on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob/admob_controller.h"
#include "ads/native/native_ad_box_collider_disabler.h"
#include "ads/native/native_ad_controller.h"
#include "ads/native/native_ad_template.h"
#include "ads/native/native_components_container.h"
#include "ads/native/native_containers_creator.h"
#include "ads/native/native_containers_pool.h"
#include "ads_test_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"

namespace ads::testing {
namespace {

using engine::scene::SceneObject;
using native::NativeComponentsContainer;
using native::NativeContainersPool;
using platform::ads_sdk::AdmobAdFormat;
using platform::ads_sdk::AdmobMobileAds;
using platform::ads_sdk::AdmobSdkSettings;

// Gives each test a controller with the first network on and the second off, a list canvas at
// sorting order 5 and a pool of places. Loading is not started here, so a test decides whether ads
// or places come first.
class NativeAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ads = &MakeController(Settings(true, false));
        list = &Canvas("List", 5);
        SceneObject& poolObject = SceneObject::Create("Native Pool");
        pool = &poolObject.AddComponent<NativeContainersPool>();
        // The pool's object also carries the creator, which is handed the function that builds one
        // place under a given parent.
        poolObject.AddComponent<native::NativeContainersCreator>(
            [](SceneObject* parent) -> SceneObject& {
                return native::NativeAdTemplate::Build(parent);
            });
    }

    // A root canvas at a sorting order, scaled to the 1080-unit reference like the app's.
    static SceneObject& Canvas(const std::string& name, int sortingOrder) {
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<engine::ui::CanvasScaler>();
        object.AddComponent<engine::ui::Canvas>().SetSortingOrder(sortingOrder);
        return object;
    }

    // A place from the pool, on the list canvas, registered by its first frame. Each new one
    // sits below the last, as in a list, so that no two overlap.
    NativeComponentsContainer& Place(int slot = -1) {
        // Without a slot the next unused row is taken: row 0 lies at y = 400, row 1 at −400, row 2
        // at −1200. A given slot picks its row directly and leaves the counter alone, so a test
        // can use the same spot again.
        NativeComponentsContainer& container = pool->GetFree();
        container.Object().SetParent(list);
        float row = static_cast<float>(slot >= 0 ? slot : _placed++);
        container.Object().Transform().SetAnchoredPosition({0, 400 - 800 * row});
        return container;
    }

    static std::string Headline(const NativeComponentsContainer& container) {
        return container.elements.headlineText->GetText();
    }
    // Reads the object's own flag, so a hidden parent does not make an element count as hidden; a
    // null element counts as not shown.
    static bool IsShown(const engine::scene::Component* element) {
        return element != nullptr && element->Object().IsActiveSelf();
    }
    static bool IsSpinning(const NativeComponentsContainer& container) {
        return container.elements.loadingElement->Object().IsActiveSelf();
    }
    native::NativeAdController& Natives() { return ads->AdmobController().NativeAdController(); }
    static size_t NativeRequests() { return AdmobMobileAds::RequestCount(AdmobAdFormat::Native); }
    void TapHeadline(const NativeComponentsContainer& container) {
        harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(
            container.elements.headlineText->Object()));
    }
    // An ad and a place waiting at the same time would mean that the controller missed a pairing,
    // so at least one of the two queues must be empty.
    void ExpectInvariant() {
        EXPECT_TRUE(Natives().WaitingAdCount() == 0 || Natives().WaitingContainerCount() == 0);
    }

    AdsController* ads = nullptr;
    SceneObject* list = nullptr;
    NativeContainersPool* pool = nullptr;

private:
    int _placed = 0;
};

TEST_F(NativeAdsTest, PlacesThatRegisterBeforeAnyAdGetTheFirstAdsInRegistrationOrder) {
    ads->StartLoadingAds();
    EXPECT_EQ(NativeRequests(), 4u);
    NativeComponentsContainer& first = Place();
    NativeComponentsContainer& second = Place();
    NativeComponentsContainer& third = Place();
    harness.RunFrame();
    // 4 + 3 × 2 = 10. None has been answered yet, so the places are registered but still show
    // their spinners.
    EXPECT_EQ(NativeRequests(), 10u) << "four at start, two per place";
    EXPECT_TRUE(IsSpinning(first));
    EXPECT_FALSE(first.IsLoaded());
    Advance(1);
    EXPECT_EQ(Headline(first), "Test ad: Full headline");
    EXPECT_EQ(Headline(second), "Test ad: NoBody headline");
    EXPECT_EQ(Headline(third), "Test ad: NoPictures headline");
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_FALSE(IsSpinning(first));
    EXPECT_TRUE(first.elements.buttonImageObject->IsActiveSelf());
    // All ten requests were filled and three of the ads went to the places, which leaves seven.
    EXPECT_EQ(Natives().WaitingAdCount(), 7u);
    ExpectInvariant();

    // An ad waiting in the queue goes to the next place that registers.
    NativeComponentsContainer& fourth = Place();
    // The three kinds of test ad come round in turn, so the fourth in the queue is Full again. The
    // place takes it in the very frame it registers, while its own two requests are still
    // unanswered: 7 − 1 = 6 ads wait and 10 + 2 = 12 were requested.
    harness.RunFrame();
    EXPECT_EQ(Headline(fourth), "Test ad: Full headline");
    EXPECT_EQ(Natives().WaitingAdCount(), 6u);
    EXPECT_EQ(NativeRequests(), 12u);
    ExpectInvariant();
}

TEST_F(NativeAdsTest, AnAdShowsItsPartsAndRegistersEachShownOne) {
    ads->StartLoadingAds();
    NativeComponentsContainer& full = Place();
    NativeComponentsContainer& noBody = Place();
    NativeComponentsContainer& noPictures = Place();
    Advance(1);
    const auto& parts = full.elements;
    for (const engine::scene::Component* element :
         {static_cast<const engine::scene::Component*>(parts.advertiserText.Get()),
          static_cast<const engine::scene::Component*>(parts.bodyText.Get()),
          static_cast<const engine::scene::Component*>(parts.buttonText.Get()),
          static_cast<const engine::scene::Component*>(parts.iconTexture.Get()),
          static_cast<const engine::scene::Component*>(parts.imageTexture.Get()),
          static_cast<const engine::scene::Component*>(parts.adChoicesLogoTexture.Get())}) {
        EXPECT_TRUE(IsShown(element)) << element->Object().Name();
    }
    // The six elements checked above and the headline make seven. An element the ad has no content
    // for is hidden and not registered, so the ad without a body has six and the one without icon
    // and image five.
    EXPECT_EQ(full.NativeAd()->RegisteredObjects().size(), 7u);
    EXPECT_EQ(parts.bodyText->GetText(), "Full body");
    EXPECT_EQ(parts.buttonText->GetText(), "Open Full");

    EXPECT_FALSE(IsShown(noBody.elements.bodyText.Get()));
    EXPECT_FALSE(noBody.NativeAd()->IsRegistered(noBody.elements.bodyText->Object()));
    EXPECT_EQ(noBody.NativeAd()->RegisteredObjects().size(), 6u);

    EXPECT_FALSE(IsShown(noPictures.elements.imageTexture.Get()));
    EXPECT_FALSE(IsShown(noPictures.elements.iconTexture.Get()));
    // The ad choices logo is not one of the pictures this ad lacks, so it stays shown and
    // registered.
    EXPECT_TRUE(IsShown(noPictures.elements.adChoicesLogoTexture.Get()));
    EXPECT_EQ(noPictures.NativeAd()->RegisteredObjects().size(), 5u);
}

TEST_F(NativeAdsTest, AClickedAdGoesAndItsPlaceWaitsWithItsSpinnerForTheNext) {
    ads->StartLoadingAds();
    NativeComponentsContainer& clicked = Place();
    // Four requests at the start and two for this place bring six ads; one is shown here and five
    // stay queued.
    Advance(1);
    // Five more places take the five ads still queued; the next loads will find no fill.
    std::vector<NativeComponentsContainer*> others;
    for (int i = 0; i < 5; ++i) {
        others.push_back(&Place());
    }
    harness.RunFrame();
    ASSERT_EQ(Natives().WaitingAdCount(), 0u);
    AdmobSdkSettings empty;
    empty.native.fillRate = 0;
    // The ten requests of the five new places are still under way at this point. With a fill rate
    // of 0 they bring nothing, so the queue is still empty when the click comes.
    AdmobMobileAds::Configure(empty);
    Advance(1);
    // Taken after those requests have run out, so that the later differences count only what the
    // clicks ask for.
    size_t requests = NativeRequests();

    TapHeadline(clicked);
    Settle();
    EXPECT_FALSE(clicked.IsLoaded());
    EXPECT_TRUE(IsSpinning(clicked));
    EXPECT_FALSE(IsShown(clicked.elements.headlineText.Get()));
    EXPECT_FALSE(clicked.elements.buttonImageObject->IsActiveSelf());
    EXPECT_EQ(NativeRequests(), requests + 1) << "one per waiting place";
    EXPECT_EQ(Natives().WaitingContainerCount(), 1u);
    ExpectInvariant();

    // Its request finds no fill either; a second click, with two places waiting, asks for two.
    Advance(1);
    EXPECT_TRUE(IsSpinning(clicked));
    // The default settings must be back before the second click, so that the requests it makes are
    // filled.
    AdmobMobileAds::Configure(AdmobSdkSettings());
    TapHeadline(*others[0]);
    Settle();
    // One request came from the first click and two from the second, since both places were
    // waiting by then: 1 + 2 = 3.
    EXPECT_EQ(NativeRequests(), requests + 3);
    Advance(1);
    EXPECT_TRUE(clicked.IsLoaded());
    EXPECT_TRUE(others[0]->IsLoaded());
    // Each waiting place gets an ad of its own; one ad is not shared between them.
    EXPECT_NE(clicked.NativeAd(), others[0]->NativeAd());
    ExpectInvariant();
}

TEST_F(NativeAdsTest, APlaceTakenFromThePoolAgainKeepsItsAd) {
    ads->StartLoadingAds();
    NativeComponentsContainer& container = Place();
    Advance(1);
    auto ad = container.NativeAd();
    ASSERT_NE(ad, nullptr);
    size_t requests = NativeRequests();
    // Giving a place back hides it and moves it under the pool's object, but does not take its ad
    // away.
    pool->SetFree(container);
    EXPECT_FALSE(container.Object().IsActiveSelf());
    EXPECT_EQ(container.Object().Parent(), &pool->Object());
    NativeComponentsContainer& again = pool->GetFree();
    // It is the only free place, so the pool hands out the same object instead of building
    // another, and the caller has to put it on the list again.
    EXPECT_EQ(&again, &container);
    again.Object().SetParent(list);
    Settle();
    EXPECT_EQ(again.NativeAd(), ad);
    EXPECT_TRUE(again.IsLoaded());
    EXPECT_EQ(NativeRequests(), requests) << "it registers once in its life";
}

TEST_F(NativeAdsTest, WithTheFirstNetworkDisabledPlacesKeepTheirSpinner) {
    // The controller from SetUp is destroyed at once, before its replacement is made, and `ads`
    // has to be pointed at the new one because Natives() goes through it.
    engine::scene::DestroyImmediate(ads->Object());
    ads = &MakeController(Settings(false, true));
    ads->StartLoadingAds();
    NativeComponentsContainer& container = Place();
    // Twice the time that fills the requests in the other tests, so an ad would have arrived if
    // one had been asked for.
    Advance(2);
    EXPECT_TRUE(IsSpinning(container));
    EXPECT_EQ(NativeRequests(), 0u);
}

TEST_F(NativeAdsTest, ThereIsOnlyOneNativeContainersPool) {
    SceneObject& other = SceneObject::Create("Second Pool");
    other.AddComponent<NativeContainersPool>();
    // The second pool reports itself in the log as an exception and does not take over: Pool()
    // still gives the first.
    EXPECT_EQ(
        log.CountContaining(engine::core::LogLevel::Exception, "Can not be 2 NativeContainersPool"),
        1u);
    EXPECT_EQ(NativeContainersPool::Pool(), pool);
}

class NativeCoverTest : public NativeAdsTest {
protected:
    // A panel on layer 8 over the whole screen on a canvas of the given order.
    SceneObject& Cover(int sortingOrder) {
        // The canvas is returned rather than the panel, so that destroying or deactivating it
        // takes the panel along.
        SceneObject& canvas = Canvas("Cover " + std::to_string(sortingOrder), sortingOrder);
        SceneObject& panel = SceneObject::Create("Panel", &canvas);
        // The layer marks the panel as something that can cover an ad. The image fills the canvas
        // through its anchors, while the collider is given the full reference size, 1080 by 1920,
        // directly.
        panel.SetLayer(native::NativeAdBoxColliderDisabler::NativeDisablerLayer);
        panel.Transform().SetAnchors({0, 0}, {1, 1});
        panel.Transform().SetSizeDelta({0, 0});
        panel.AddComponent<engine::ui::Image>();
        panel.AddComponent<engine::physics::BoxCollider>().SetSize({1080, 1920, 1});
        return canvas;
    }
    // Whether the headline's tap target is on.
    static bool IsTappable(const NativeComponentsContainer& container) {
        return container.elements.headlineText->GetComponent<engine::physics::BoxCollider>()
            ->IsEnabled();
    }
};

TEST_F(NativeCoverTest, APanelOnLayerEightCoversOnlyWhenItIsDrawnAtOrAboveTheAd) {
    struct Case {
        int coverOrder;
        bool isCovering;
    };
    // The ad's canvas has order 5, so the cases lie just below it, level with it and just above
    // it; a tie counts as covered.
    for (Case test : {Case{4, false}, Case{5, true}, Case{6, true}}) {
        SCOPED_TRACE(test.coverOrder);
        // Slot 0 puts the place in the same row in each round, which works because the round
        // before has given its place back.
        NativeComponentsContainer& container = Place(0);
        harness.RunFrames(2);
        ASSERT_TRUE(IsTappable(container));
        SceneObject& cover = Cover(test.coverOrder);
        // A cover is noticed as frames run, not at the moment it is made or removed, so frames
        // pass before each check.
        harness.RunFrames(2);
        EXPECT_EQ(IsTappable(container), !test.isCovering);
        // The button's own label waits hidden with its button, and its companion with it.
        for (const auto& disabler : container.Disablers()) {
            if (disabler->Object().IsActiveInHierarchy()) {
                EXPECT_EQ(disabler->CountOfDisablers(), test.isCovering ? 1 : 0)
                    << disabler->Object().Name();
            }
        }
        cover.Destroy();
        harness.RunFrames(2);
        EXPECT_TRUE(IsTappable(container)) << "on again once the cover has gone";
        pool->SetFree(container);
    }
}

TEST_F(NativeCoverTest, ACoveredAdTakesNoClick) {
    ads->StartLoadingAds();
    NativeComponentsContainer& container = Place();
    Advance(1);
    ASSERT_TRUE(container.IsLoaded());
    // Order 9 lies above the list's 5, so the panel covers the headline that is tapped next.
    Cover(9);
    harness.RunFrames(2);
    TapHeadline(container);
    Settle();
    EXPECT_TRUE(container.IsLoaded()) << "the tap went to the panel, not the ad";
}

TEST_F(NativeCoverTest, TwoCoversNeedBothToLeave) {
    NativeComponentsContainer& container = Place();
    harness.RunFrames(2);
    SceneObject& first = Cover(6);
    SceneObject& second = Cover(7);
    harness.RunFrames(2);
    // The count is the number of covers over the element, and its tap target is on only at zero: 2
    // here, 1 after the first leaves, 0 after the second. A flag instead of a count would switch
    // it on too early.
    EXPECT_EQ(container.Disablers().front()->CountOfDisablers(), 2);
    // Deactivating a cover counts as leaving, just as destroying it does.
    first.SetActive(false);
    harness.RunFrames(2);
    EXPECT_FALSE(IsTappable(container));
    second.SetActive(false);
    harness.RunFrames(2);
    EXPECT_TRUE(IsTappable(container));
}

TEST_F(NativeCoverTest, APlaceGivenBackHasAllItsTapTargetsOnAgain) {
    NativeComponentsContainer& container = Place();
    harness.RunFrames(2);
    Cover(6);
    harness.RunFrames(2);
    ASSERT_FALSE(IsTappable(container));
    // No frame runs between this and the checks, and the cover is still there, so SetFree itself
    // must clear the counts and switch the colliders on. Otherwise the next user of the place
    // could get dead tap targets.
    pool->SetFree(container);
    for (const auto& disabler : container.Disablers()) {
        EXPECT_EQ(disabler->CountOfDisablers(), 0);
        EXPECT_TRUE(disabler->DependentCollider->IsEnabled());
    }
    // Each native element has a disabler of its own, the headline and the six other parts making
    // seven.
    EXPECT_EQ(container.Disablers().size(), container.NativeElements().size());
    EXPECT_EQ(container.NativeElements().size(), 7u);
}

}  // namespace
}  // namespace ads::testing
