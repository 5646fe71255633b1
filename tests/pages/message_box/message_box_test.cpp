/*
 * Drives a modal text box through the scene harness and checks its panel height, the ways it
 * closes, what a reused container carries over, and how it covers an ad drawn below it. Tests open
 * boxes through the fixture's Open, which sets the text, puts the box on the main stack and waits
 * out the animation; they then tap objects by name and read the elements container. That container
 * is pooled, so a box must be closed and its animations finished before the next box can take the
 * same one over.
 */
#include "pages/message_box/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/native/native_containers_pool.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "pages/addons_list/browse_test_fixture.h"

namespace pages::message_box {
namespace {

using localization::LanguageId;

class MessageBoxFixture : public testing::BrowseTestFixture {
protected:
    // A box with a text on the main stack, shown and faded in.
    std::shared_ptr<MessageBox> Open(const std::string& text = "Supported versions: 1.20") {
        auto box = std::make_shared<MessageBox>(Main());
        box->Text().SetLocales({{LanguageId::English, text}});
        box->Text().SetTextToActualLanguage();
        Main().ShowPageLast(box);
        // Rectangles and taps in the tests count on final positions, so the opening animation has
        // to end first.
        FinishAnimations();
        return box;
    }

    // Enough lines to fill the panel at its greatest height.
    static std::string LongText() {
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += "Supported versions: 1.16, 1.17, 1.18, 1.19, 1.20\n";
        }
        return text;
    }

    // A point above the panel: the background's part of the screen.
    void TapAroundTheBox() { harness.Tap({270, 940}); }
};

class MessageBoxTest : public MessageBoxFixture {
protected:
    // The scene is built here and not in the shared base, because MessageBoxOverAdTest needs the
    // same helpers over a scene built with other ad settings.
    MessageBoxTest() { BuildScene(); }
};

// The panel is as tall as its text, up to a limit beyond which the text scrolls; the OK button
// stays below the text either way.
TEST_F(MessageBoxTest, ThePanelIsAsTallAsItsTextUpToALimit) {
    // Looks the panel up and reads its rectangle anew at each call, as the height changes with the
    // text of the box that holds the container.
    auto panelHeight = [](const MessageBox& box) {
        return box.ElementsContainer()
            .Object()
            .FindDeep("MessageBoxPanel")
            ->Transform()
            .Rect()
            .height;
    };
    std::shared_ptr<MessageBox> box = Open("Supported versions: 1.20");
    harness.RunFrames(2);
    const float shortHeight = panelHeight(*box);
    const engine::math::Rect okRect =
        box->ElementsContainer().Object().FindDeep("OkButton")->Transform().WorldRect();
    const engine::math::Rect textRect =
        box->ElementsContainer().Text().Object().Transform().WorldRect();
    EXPECT_LT(shortHeight, 700) << "one line makes a short panel";
    // The bottom edge of the text is compared with the top edge of the button, so the check also
    // fails when the two merely overlap.
    EXPECT_GT(textRect.y, okRect.YMax()) << "y up: the text above the button";
    harness.TapObject("OkButton");
    FinishAnimations();

    box = Open(LongText());
    harness.RunFrames(2);
    // 1100 is the greatest height. The forty lines need more than that, so the content becomes
    // taller than the scroll area, which the next check measures.
    EXPECT_FLOAT_EQ(panelHeight(*box), 1100);
    engine::ui::ScrollRect& scroll = box->ElementsContainer().TextScrollRect();
    EXPECT_GT(scroll.Content()->Rect().height, scroll.Object().Transform().Rect().height)
        << "the rest scrolls";
    harness.TapObject("OkButton");
    FinishAnimations();

    // A box taken from the pool for a short text shrinks again.
    box = Open("Supported versions: 1.21");
    harness.RunFrames(2);
    // Both short texts are one line of equal length, so the first box's height is the expected
    // value; a panel that kept the 1100 of the long text would fail here.
    EXPECT_FLOAT_EQ(panelHeight(*box), shortHeight);
}

TEST_F(MessageBoxTest, OkAndATapAroundTheBoxCloseItBeforeTheCallersHandlerRuns) {
    for (const char* how : {"OkButton", "Background"}) {
        SCOPED_TRACE(how);
        std::shared_ptr<MessageBox> box = Open();
        ASSERT_EQ(Main().LastPage(), box.get());
        // Holds one entry per raise of the event, so the later comparison with {false} proves two
        // things: the handler ran exactly once, and the box had already left the stack by then.
        std::vector<bool> wasInStack;
        box->OnOkButtonClick.Subscribe([&] { wasInStack.push_back(box->IsInStack()); });

        // The panel itself is no background.
        harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(
            box->ElementsContainer().TextScrollRect().Object()));
        EXPECT_TRUE(wasInStack.empty());
        EXPECT_TRUE(box->IsInStack());

        if (std::string(how) == "OkButton") {
            ASSERT_TRUE(harness.TapObject("OkButton"));
        } else {
            TapAroundTheBox();
        }
        EXPECT_EQ(wasInStack, std::vector<bool>{false});
        // Leaving the stack happens at once, within the tap; disposal is checked only after the
        // closing animation has run.
        EXPECT_TRUE(Main().IsEmpty());
        FinishAnimations();
        EXPECT_TRUE(box->IsDisposed());
    }
}

TEST_F(MessageBoxTest, WithHideByEscapeOffOkAndTheBackgroundRaiseTheEventButTheBoxStays) {
    // This box is opened only to reach the pooled container. It has to be closed again before the
    // flag is changed, so that the next box receives the container with the new value.
    std::shared_ptr<MessageBox> first = Open();
    MessageBoxElementsContainer& container = first->ElementsContainer();
    harness.TapObject("OkButton");
    FinishAnimations();
    container.isHideByEscape = false;  // the scene's value for the next box

    std::shared_ptr<MessageBox> box = Open();
    ASSERT_EQ(&box->ElementsContainer(), &container);
    int clicks = 0;
    box->OnOkButtonClick.Subscribe([&] { ++clicks; });
    ASSERT_TRUE(harness.TapObject("OkButton"));
    TapAroundTheBox();
    harness.PressBack();
    // One click from the button and one from the background. The back press adds none and does not
    // close the box either.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Main().LastPage(), box.get());
    EXPECT_TRUE(box->IsTakingInput());
}

TEST_F(MessageBoxTest, AReusedBoxOpensAtTheTopWithNoTextAndItsSpinnerHidden) {
    std::string longText;
    for (int line = 0; line < 120; ++line) {
        longText += "Version line " + std::to_string(line) + "\n";
    }
    std::shared_ptr<MessageBox> first = Open(longText);
    MessageBoxElementsContainer& container = first->ElementsContainer();
    EXPECT_FALSE(first->LoadingElement().Object().IsActiveSelf()) << "hidden by the constructor";
    engine::ui::Scrollbar* bar = container.TextScrollRect().VerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    // The scroll position runs from 1 at the top to 0 at the end, so the first box is left at the
    // opposite end from where the second must open.
    bar->SetValue(0);  // scrolled to the end
    harness.RunFrame();
    ASSERT_LT(container.TextScrollRect().VerticalNormalizedPosition(), 0.01f);
    harness.TapObject("OkButton");
    FinishAnimations();
    EXPECT_TRUE(container.LoadingElement().Object().IsActiveSelf()) << "its resting state";

    std::shared_ptr<MessageBox> second = std::make_shared<MessageBox>(Main());
    ASSERT_EQ(&second->ElementsContainer(), &container);
    // Checked before the second box gets a text of its own, so anything found here would be left
    // over from the first.
    EXPECT_TRUE(second->Text().LocalizedTexts().empty());
    EXPECT_EQ(second->Text().Text()->GetText(), "");
    EXPECT_FALSE(second->LoadingElement().Object().IsActiveSelf());
    second->Text().SetLocales({{LanguageId::English, longText}});
    second->Text().SetTextToActualLanguage();
    Main().ShowPageLast(second);
    FinishAnimations();
    EXPECT_GT(container.TextScrollRect().VerticalNormalizedPosition(), 0.99f) << "at the top";
    // If the first box's listener had stayed on the pooled button, the count would be two and one
    // tap would reach both boxes.
    EXPECT_FALSE(container.OkButton().OnClick().Count() > 1) << "the first box's listener is gone";
}

class MessageBoxOverAdTest : public MessageBoxFixture {
protected:
    MessageBoxOverAdTest() { BuildScene(FirstNetworkOnly()); }
};

TEST_F(MessageBoxOverAdTest, TheOpenBoxKeepsTapsFromTheAdDrawnBelowIt) {
    adsController->StartLoadingAds();
    // A native ad on a canvas below the pages, as the item page's description has them.
    engine::scene::SceneObject& below = engine::scene::SceneObject::Create("BelowCanvas");
    below.AddComponent<engine::ui::CanvasScaler>().referenceResolution = {1080, 1920};
    below.AddComponent<engine::ui::Canvas>().SetSortingOrder(0);
    ads::native::NativeComponentsContainer& ad =
        ads::native::NativeContainersPool::Pool()->GetFree();
    ad.Object().SetParent(&below);
    ASSERT_TRUE(RunUntil([&] { return ad.IsLoaded(); }, 600));
    engine::scene::SceneObject& headline = ad.elements.headlineText->Object();
    // One active collider is enough for a tap to get through. An empty list gives false as well,
    // so the test first asserts true with no box open; only then does a later false mean that the
    // box switched the colliders off.
    auto isTappable = [&] {
        for (const auto& disabler : ad.Disablers()) {
            if (disabler->DependentCollider->IsActiveAndEnabled()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(isTappable());
    // A click sends the place back to waiting and it takes the next loaded ad.
    const auto shownAd = ad.NativeAd();

    // A panel at its greatest height, over the ad.
    Open(LongText());
    EXPECT_FALSE(isTappable());
    // Over the panel: the box stays, and the ad below hears nothing.
    harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(headline));
    // The condition is never true, so this runs to its limit of 3 and gives a wrongly delivered
    // click time to change the ad.
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(ad.NativeAd(), shownAd) << "not clicked";
    EXPECT_FALSE(Main().IsEmpty());

    harness.TapObject("OkButton");
    FinishAnimations();
    EXPECT_TRUE(isTappable());
    // The same tap on the same headline now changes the ad, which shows that the earlier tap was
    // stopped by the box and did not simply miss.
    harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(headline));
    EXPECT_TRUE(RunUntil([&] { return ad.NativeAd() != shownAd; }, 10)) << "clicked once uncovered";
}

}  // namespace
}  // namespace pages::message_box
