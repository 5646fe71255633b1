#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ads/ads_controller.h"
#include "ads/general_ad_settings.h"
#include "ads/i_ads.h"
#include "app/page_system_fixture.h"
#include "engine/scene/scene_object.h"
#include "startup/app_scene.h"

namespace app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An interstitial adapter that never has an ad: every request for one ends in a load, which
// it writes down with the size of the main stack at that moment.
class NoFillInterAd : public ads::IAds {
public:
    std::vector<int> stackSizeAtRequest;
    void ShowAd(ads::AdsResultAction) override {}
    bool IsLoaded() const override { return false; }
    void LoadAd() override { stackSizeAtRequest.push_back(PageStack::MainPageStack().Count()); }
};

class PageStackInterAdTest : public PageSystemFixture {
protected:
    PageStackInterAdTest() {
        auto& controller = engine::scene::SceneObject::Create("AdsController")
                               .AddComponent<ads::AdsController>(ads::GeneralAdSettings{});
        controller.InterMediation().AddToWaterfall(interAd);
        startup::AppScene::ConnectInterstitials();
    }
    ~PageStackInterAdTest() override {
        // The controller goes before the adapter it was given.
        PageStack::ResetMainPageStack();
        UIBasePage::ForgetPagesAwaitingDisposal();
        engine::testing::EngineHarness::ResetEngine();
    }

    // A page whose container asks, or does not ask, for an ad after it is hidden.
    std::shared_ptr<SimpleTestPage> PageAsking(const char* name, bool isAsking) {
        auto page = Simple(name);
        page->Container().isShowInterAdAfterHide = isAsking;
        // The flag is read when the page takes its container: take it once more.
        Main().ShowPageLast(page);
        Main().HideLastPage();
        FinishAnimations();
        interAd.stackSizeAtRequest.clear();
        return Simple(name);
    }

    PageStack& Main() { return PageStack::MainPageStack(); }

    NoFillInterAd interAd;
};

TEST_F(PageStackInterAdTest, HidingAnAskingPageRequestsAnInterstitialAfterTheStackChanged) {
    auto menu = PageAsking("Menu", false);
    Main().ShowPageLast(menu);
    auto asking = PageAsking("Asking", true);
    ASSERT_TRUE(asking->IsShowInterAdAfterHide());
    Main().ShowPageLast(asking);

    Main().HideLastPage();

    EXPECT_THAT(interAd.stackSizeAtRequest, ElementsAre(1));
}

TEST_F(PageStackInterAdTest, HidingAPageThatDoesNotAskRequestsNothing) {
    auto quiet = PageAsking("Quiet", false);
    Main().ShowPageLast(quiet);

    Main().HideLastPage();

    EXPECT_THAT(interAd.stackSizeAtRequest, IsEmpty());
}

TEST_F(PageStackInterAdTest, PagesReplacedByInsertingAtAnIndexRequestNothing) {
    auto asking = PageAsking("Asking", true);
    Main().ShowPageLast(asking);

    Main().ShowPageAndInsertAtIndex(Simple("Next"), 0);

    EXPECT_FALSE(asking->IsInStack());
    EXPECT_THAT(interAd.stackSizeAtRequest, IsEmpty());
}

}  // namespace
}  // namespace app::testing
