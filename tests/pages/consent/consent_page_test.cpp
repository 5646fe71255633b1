/*
 * Drives the consent page through taps and checks what each choice leaves in the stored settings.
 * A test starts the ads facade first, because its networks decide which toggles the page gets,
 * then shows the page and works its controls. A choice travels from a toggle through the accept
 * button into the stored settings, and starting a second facade in the same test reads it back as
 * the next run would. The closing test goes round the page and hands the container and a bare
 * toggle a network of an unhandled kind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/admob/admob_controller.h"
#include "ads/ads_controller.h"
#include "ads/base_ad_controller.h"
#include "ads/general_ad_settings.h"
#include "ads/tessel/tessel_ads_controller.h"
#include "pages/consent/ads_toggle.h"
#include "pages/consent/consent_page.h"
#include "pages/consent/consent_page_template.h"
#include "pages/instructions/page_scene_fixture.h"
#include "pages/privacy_policy/privacy_policy_addresses.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/tessel_advertisement.h"
#include "platform/shell/shell.h"
#include "platform/storage/stored_settings.h"

namespace pages::consent {
namespace {

using engine::scene::SceneObject;
using ::testing::ElementsAre;

// The two keys have opposite senses: for Admob "1" is a refusal and "0" an agreement, while for
// TesselAds "true" is the agreement. Two toggles left on therefore store "0" and "true".
constexpr std::string_view kAdmobKey = "IsAdmobNpa";
constexpr std::string_view kTesselKey = "IsTesselAdsConsent";

// The consent page with its real template over the real ads facade (both networks' SDK
// stand-ins), as the start road builds it.
class ConsentPageTest : public testing::PageSceneFixture {
protected:
    // The pool and its creator are set up before a test body runs, so ShowConsent can count on
    // them. The pool is kept to ask later how many containers lie free in it.
    ConsentPageTest() {
        pool = &AddPagePool<ConsentPagePool, ConsentPageCreator>("ConsentPages",
                                                                 &ConsentPageTemplate::Build);
    }
    // A derived destructor's body runs before the base fixture's members are destroyed, which is
    // what gives the order needed here.
    ~ConsentPageTest() override {
        // The ads controller goes while the networks' state lives (in the fixture's context).
        engine::testing::EngineHarness::ResetEngine();
    }

    // A run's ads facade; a second one is the next run (the first is destroyed).
    ads::AdsController& StartAds(bool isAdmobEnabled = true, bool isTesselEnabled = true) {
        // The old facade goes at once, before the new one is built, so two never live together. A
        // reference returned by an earlier call is dead after this. The stored settings are not
        // touched, and so carry the choices over to the next run.
        if (_ads != nullptr) {
            engine::scene::DestroyImmediate(*_ads);
        }
        ads::GeneralAdSettings settings;
        settings.isTestAds = true;
        // A network disabled here gets no toggle on the page, which the table test below relies
        // on.
        settings.admobSettingParameters.isEnabled = isAdmobEnabled;
        settings.tesselAdsSettingParameters.isEnabled = isTesselEnabled;
        settings.tesselAdsSettingParameters.gameId = "5512347";
        _ads = &SceneObject::Create("Ads Controller");
        return _ads->AddComponent<ads::AdsController>(settings);
    }
    // What the start road does: the page at the bottom of the main stack.
    std::shared_ptr<ConsentPage> ShowConsent() {
        // The caller shares ownership of the page, so it can still be asked about its state after
        // the stack has dropped it.
        auto page = std::make_shared<ConsentPage>(Main());
        Main().ShowPageAndInsertAtIndex(page, 0);
        return page;
    }
    static platform::storage::IStoredSettings& Stored() {
        return platform::storage::StoredSettings::Instance();
    }
    // The labels come in the container's order, so comparing them checks the order of the rows as
    // well as which networks have one.
    static std::vector<std::string> Names(const ConsentPageElementsContainer& container) {
        std::vector<std::string> names;
        for (const auto& toggle : container.Toggles()) {
            names.push_back(toggle->mediatorText->GetText());
        }
        return names;
    }

    ConsentPagePool* pool = nullptr;

private:
    SceneObject* _ads = nullptr;
};

TEST_F(ConsentPageTest, BothNetworksNeedAChoice_AcceptingUntouchedTogglesStores0AndTrue) {
    ads::AdsController& ads = StartAds();
    // Stops the test here if there is nothing to ask, since the checks below need toggles.
    ASSERT_TRUE(ads.NeedShowConsentPage());
    auto page = ShowConsent();
    // The start road's loading step comes after the page's own handler.
    std::string storedWhenLoadingStarts;
    // The values are read during the click itself. This shows they were already written when later
    // subscribers run, which a check after the tap could not tell.
    page->OnAcceptButtonClick.Subscribe([&] {
        storedWhenLoadingStarts =
            Stored().GetString(kAdmobKey) + " " + Stored().GetString(kTesselKey);
    });
    FinishAnimations();

    ConsentPageElementsContainer& container = page->ElementsContainer();
    EXPECT_THAT(Names(container), ElementsAre("Admob", "TesselAds"));
    // Must hold before front() and back() are used: an empty list has neither, and with one row
    // both would be the same toggle.
    ASSERT_EQ(container.Toggles().size(), 2u);
    // Addresses are compared, so each toggle must point at the controller of this very facade.
    EXPECT_EQ(container.Toggles().front()->AdController(), &ads.AdmobController());
    EXPECT_EQ(container.Toggles().back()->AdController(), &ads.TesselAdsController());
    for (const auto& toggle : container.Toggles()) {
        EXPECT_TRUE(toggle->toggle->IsOn());
    }
    // The explanation shows; the toggles wait behind the settings button.
    EXPECT_TRUE(container.IsPreviewTextShown());
    EXPECT_FALSE(container.IsTogglesShown());
    // The back key does not take the first page of a first run away.
    harness.PressBack();
    EXPECT_EQ(Main().LastPage(), page.get());

    Tap("AcceptButton");

    EXPECT_EQ(Stored().GetString(kAdmobKey), "0");
    EXPECT_EQ(Stored().GetString(kTesselKey), "true");
    EXPECT_EQ(storedWhenLoadingStarts, "0 true");
}

TEST_F(ConsentPageTest, SwitchedOffTogglesStoreRefusalsAndTheNextRunAsksNoMore) {
    StartAds();
    auto page = ShowConsent();
    FinishAnimations();
    ConsentPageElementsContainer& container = page->ElementsContainer();

    Tap("SettingsButton");
    EXPECT_FALSE(container.IsPreviewTextShown());
    EXPECT_FALSE(container.SettingsButton().Object().IsActiveSelf());
    EXPECT_TRUE(container.IsTogglesShown());
    harness.RunFrame();  // the toggles view lays out its rows
    const auto& first = container.Toggles().front();
    // The half unit below allows for rounding where rows touch: with the second row's top at 300,
    // the first row's bottom must lie above 299.5.
    const auto& second = container.Toggles().back();
    // The first network's row is above the second's.
    EXPECT_GT(first->Object().Transform().WorldRect().y,
              second->Object().Transform().WorldRect().YMax() - 0.5f);
    TapOn(first->toggle->Object());
    // Without this, a tap that missed the toggle would show up only as a wrong stored value
    // further down.
    ASSERT_FALSE(first->toggle->IsOn());
    Tap("AcceptButton");

    EXPECT_EQ(Stored().GetString(kAdmobKey), "1");
    EXPECT_EQ(Stored().GetString(kTesselKey), "true");

    ads::AdsController& nextRun = StartAds();
    // A refusal counts as an answer just as an agreement does, so the stored "1" and "true" leave
    // no network to ask about.
    EXPECT_FALSE(nextRun.NeedShowConsentPage());
    EXPECT_FALSE(nextRun.AdmobController().IsPersonalizeAds());
    EXPECT_TRUE(nextRun.TesselAdsController().IsPersonalizeAds());
}

TEST_F(ConsentPageTest, OnlyTheNetworkWithoutAChoiceGetsAToggle) {
    const struct {
        const char* what;
        bool isAdmobEnabled;
        bool isTesselEnabled;
        // Null leaves the key deleted, as on a first run.
        const char* storedAdmob;
        std::vector<std::string> toggles;
    } cases[] = {
        {"first network chose before", true, true, "1", {"TesselAds"}},
        {"first network disabled", false, true, nullptr, {"TesselAds"}},
        {"second network disabled", true, false, nullptr, {"Admob"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one set of stored settings. Without the deletion, the "true" that
        // accepting stores for TesselAds in the first case would count as a choice in the second,
        // and its expected toggle would be missing.
        Stored().DeleteKey(kAdmobKey);
        Stored().DeleteKey(kTesselKey);
        if (c.storedAdmob != nullptr) {
            Stored().SetString(kAdmobKey, c.storedAdmob);
        }
        StartAds(c.isAdmobEnabled, c.isTesselEnabled);
        auto page = ShowConsent();
        EXPECT_EQ(Names(page->ElementsContainer()), c.toggles);
        // Accepting writes only for networks that were asked: the first case keeps its "1", while
        // the third turns an untouched Admob toggle into "0".
        Tap("AcceptButton");
        // The earlier choice stays as it was.
        EXPECT_EQ(Stored().GetString(kAdmobKey), c.storedAdmob != nullptr ? c.storedAdmob
                                                 : c.isAdmobEnabled       ? "0"
                                                                          : "");
        // The page leaves, and its animation ends, before the next case shows another, so the tap
        // by name cannot meet two accept buttons.
        Main().HideLastPageAndResetToIndex(-1);
        FinishAnimations();
    }
}

TEST_F(ConsentPageTest, WhenTheNextPageTakesTheBottomTheConsentContainerIsDestroyed) {
    StartAds();
    auto page = ShowConsent();
    FinishAnimations();
    // This reference turns false once the container is destroyed, where a plain pointer would
    // dangle.
    engine::scene::ObjectRef<ConsentPageElementsContainer> container = &page->ElementsContainer();
    Tap("AcceptButton");

    ShowStandIn();  // on top for a moment …
    Main().ShowPageAndInsertAtIndex(std::make_shared<testing::StandInPage>(Main()), 0);
    FinishAnimations();

    EXPECT_TRUE(page->IsDisposed());
    EXPECT_FALSE(container);
    // The container is destroyed rather than handed back for reuse, so the pool has gained no free
    // one.
    EXPECT_EQ(pool->FreeCount(), 0u);
    EXPECT_EQ(Main().Count(), 1);
}

TEST_F(ConsentPageTest, EachPrivacyButtonOpensItsNetworksConfiguredPage) {
    StartAds();
    auto page = ShowConsent();
    FinishAnimations();
    // The toggles are hidden until this tap, and the frame after it lays out the rows, so the
    // privacy buttons have their places before they are tapped.
    Tap("SettingsButton");
    harness.RunFrame();
    for (const auto& toggle : page->ElementsContainer().Toggles()) {
        TapOn(toggle->privacyPolicyButton->Object());
    }
    const auto& addresses = privacy_policy::PrivacyPolicyAddresses::Packaged();
    EXPECT_THAT(platform::shell::Shell::OpenedUrls(),
                ElementsAre(addresses.AdmobPrivacyUrl(), addresses.TesselAdsPrivacyUrl()));
}

// A network the app does not know.
class UnknownNetwork : public ads::BaseAdController {
public:
    UnknownNetwork() : BaseAdController(static_cast<ads::AdsMediator>(5)) {}
    // Asking for consent leaves the unfamiliar kind as the only ground for rejecting this network.
    bool NeedShowConsentPage() const override { return true; }
};

TEST_F(ConsentPageTest, AnUnknownNetworkIsRejectedAndGetsNoToggle) {
    StartAds();
    auto page = ShowConsent();
    UnknownNetwork unknown;
    ConsentPageElementsContainer& container = page->ElementsContainer();
    const size_t before = container.Toggles().size();
    // Caught by hand because the message is compared too, which EXPECT_THROW alone does not do.
    try {
        container.CreateToggle(unknown);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Неизвестный медиатор рекламы");
    }
    // A rejected network must leave no half-made row in the list.
    EXPECT_EQ(container.Toggles().size(), before);

    // A row made straight from the template keeps the toggle within reach after its Initialize has
    // thrown.
    SceneObject& row = engine::scene::Instantiate(container.ToggleTemplate());
    AdsToggle& toggle = *row.GetComponent<AdsToggle>();
    EXPECT_THROW(toggle.Initialize(unknown), std::invalid_argument);
    // Initialize stores the controller before it rejects the kind, so OpenPrivacyPolicyLink below
    // has a network to examine and throws by itself, before any address is opened.
    EXPECT_EQ(toggle.AdController(), &unknown);
    EXPECT_THROW(toggle.OpenPrivacyPolicyLink(), std::invalid_argument);
    EXPECT_TRUE(platform::shell::Shell::OpenedUrls().empty());
}

}  // namespace
}  // namespace pages::consent
