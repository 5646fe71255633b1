/*
 * Drives the yes/no question page with simulated taps and back presses and checks its events, its
 * layout and when its native ad takes taps. The fixture builds the scene first, then most tests
 * call Open for a box whose animations have ended. The elements container of a closed box is
 * reused by the next one, while two boxes on the stack together have separate containers. The ad's
 * state is read from its disablers: a count of zero leaves the ad's collider enabled, one turns it
 * off.
 */
#include "pages/dialogue_box/dialogue_box.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/headless_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages::dialogue_box {
namespace {

namespace fs = std::filesystem;
using engine::scene::SceneObject;
using localization::LanguageId;

class DialogueBoxTest : public testing::BrowseTestFixture {
protected:
    DialogueBoxTest() { BuildScene(); }

    // The text is set before the page is shown, and the animations are finished so that later taps
    // meet a settled box. The caller's pointer keeps the page object alive after it leaves the
    // stack, so a test can still ask whether it was disposed.
    std::shared_ptr<DialogueBox> Open() {
        auto box = std::make_shared<DialogueBox>(Main());
        box->Text().SetLocales({{LanguageId::English, "Watch a video?"}});
        box->Text().SetTextToActualLanguage();
        Main().ShowPageLast(box);
        FinishAnimations();
        return box;
    }

    static std::vector<int32_t> Counts(const DialogueBox& box) {
        std::vector<int32_t> counts;
        for (const auto& disabler : box.ElementsContainer().NativeContainer().Disablers()) {
            counts.push_back(disabler->CountOfDisablers());
        }
        return counts;
    }
    // Takes its length from Counts, so a comparison does not depend on how many disablers the ad
    // has. With no disablers both sides would be empty and equal.
    static std::vector<int32_t> All(const DialogueBox& box, int32_t count) {
        return std::vector<int32_t>(Counts(box).size(), count);
    }
};

TEST_F(DialogueBoxTest, YesClosesTheBoxThenRunsTheCallerNoAndTheBackgroundOnlyClose) {
    struct Case {
        const char* how;
        bool isYes;
    };
    for (const Case& test :
         {Case{"YesButton", true}, Case{"NoButton", false}, Case{"Background", false}}) {
        SCOPED_TRACE(test.how);
        std::shared_ptr<DialogueBox> box = Open();
        std::vector<std::string> heard;
        // The handler notes whether the box is still in the stack at the moment of the event,
        // which is how the test tells closing first from closing afterwards.
        box->OnYesButtonClick.Subscribe(
            [&] { heard.push_back(box->IsInStack() ? "yes in stack" : "yes after closing"); });
        box->OnNoButtonClick.Subscribe([&] { heard.push_back("no"); });
        if (std::string(test.how) == "Background") {
            harness.Tap({270, 950});
        } else {
            ASSERT_TRUE(harness.TapObject(test.how));
        }
        EXPECT_EQ(heard, std::vector<std::string>{test.isYes ? "yes after closing" : "no"});
        // The stack is empty right after the tap, but disposal is checked only once the animations
        // have ended.
        EXPECT_TRUE(Main().IsEmpty());
        FinishAnimations();
        EXPECT_TRUE(box->IsDisposed());
        // The container serves later boxes too, so the texts set for this question must not stay
        // in it.
        EXPECT_EQ(box->ElementsContainer().Text().LocalizedTexts().size(), 0u);
    }
}

TEST_F(DialogueBoxTest, WithHideByEscapeOffTheButtonsRaiseTheirEventsAndTheBoxStays) {
    std::shared_ptr<DialogueBox> first = Open();
    DialogueBoxElementsContainer& container = first->ElementsContainer();
    // Closing a first box hands its container back. The flag set on the container then reaches the
    // next box, which the address comparison below confirms.
    harness.TapObject("NoButton");
    FinishAnimations();
    container.isHideByEscape = false;

    std::shared_ptr<DialogueBox> box = Open();
    ASSERT_EQ(&box->ElementsContainer(), &container);
    int yes = 0;
    int no = 0;
    box->OnYesButtonClick.Subscribe([&] { ++yes; });
    box->OnNoButtonClick.Subscribe([&] { ++no; });
    harness.TapObject("YesButton");
    harness.TapObject("NoButton");
    // The background counts as a second No, hence one yes and two no. Nothing closes in between,
    // so the three taps need no animation wait.
    harness.Tap({270, 950});
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 2);
    EXPECT_EQ(Main().LastPage(), box.get());
}

// The question's ad can not pass for its answer: a clear gap of at least 96 units of the
// 1080-wide reference (32 asked for, with room to spare) lies between the whole ad (its
// call-to-action included) and the Yes and No buttons, and the ad carries its label inside it.
TEST_F(DialogueBoxTest, ItsAdKeepsAClearGapFromTheAnswersAndShowsItsLabel) {
    std::shared_ptr<DialogueBox> box = Open();
    harness.RunFrame();
    SceneObject& root = box->ElementsContainer().Object();
    auto rect = [&](const char* name) { return root.FindDeep(name)->Transform().WorldRect(); };
    const engine::math::Rect ad = rect("DialogueNativeAd");
    const engine::math::Rect action = rect("Call To Action Button");
    const engine::math::Rect label = rect("Ad Tag");
    // World rects are in pixels of the 540-wide window. With the 1080-wide reference one pixel is
    // 2 units, so the 96 units asked for below are 48 pixels.
    const float unitsPerPixel = widgets::PageStyle::ReferenceWidth / 540;
    for (const char* answer : {"YesButton", "NoButton"}) {
        SCOPED_TRACE(answer);
        const engine::math::Rect button = rect(answer);
        // y up: the answers lie below the ad.
        EXPECT_GE((ad.y - button.YMax()) * unitsPerPixel, 96);
        EXPECT_GE((action.y - button.YMax()) * unitsPerPixel, 96);
    }
    EXPECT_GE(label.x, ad.x);
    EXPECT_LE(label.XMax(), ad.XMax());
    EXPECT_GE(label.y, ad.y);
    EXPECT_LE(label.YMax(), ad.YMax());
    EXPECT_TRUE(root.FindDeep("Ad Tag")->IsActiveInHierarchy());

    // Its picture beside the app's other mended screens.
    std::unique_ptr<engine::render::HeadlessRenderer> renderer =
        engine::render::HeadlessRenderer::Create(540, 960);
    ASSERT_NE(renderer, nullptr);
    engine::ui::UISystem::SetClearColor(widgets::PageStyle::Background);
    harness.RunFrames(2);
    const fs::path shot = fs::path(std::getenv("ADDON_BUILD_DIR")) / "e2e-artifacts" / "polish" /
                          "08-download-question-layout.png";
    fs::create_directories(shot.parent_path());
    std::string error;
    EXPECT_TRUE(renderer->SaveScreenshot(shot, &error)) << error;
    // The scene's textures go before their renderer.
    ForgetPages();
    engine::testing::EngineHarness::ResetEngine();
    widgets::UiSprites::Release();
    renderer.reset();
}

// On a short or landscape window the box is scaled down whole inside the zone above the banner:
// its answers stay on screen and tappable, and its covers still frame its own ad.
TEST_F(DialogueBoxTest, TheBoxFitsAboveTheBannerOnShortAndLandscapeWindows) {
    for (auto [width, height] : {std::pair{540, 960}, {540, 720}, {1280, 720}, {1000, 600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::render::Screen::Instance().SetPixelSize(width, height);
        harness.RunFrames(2);
        std::shared_ptr<DialogueBox> box = Open();
        harness.RunFrames(2);
        SceneObject& root = box->ElementsContainer().Object();
        const engine::math::Rect zone = root.FindDeep("PanelZone")->Transform().WorldRect();
        EXPECT_GE(zone.y, 0);
        // Half a pixel of slack absorbs rounding from the scaling: at a height of 600 the zone may
        // reach 600.5.
        EXPECT_LE(zone.YMax(), static_cast<float>(height) + 0.5f);
        for (const char* part : {"DialogueBoxPanel", "YesButton", "NoButton"}) {
            const engine::math::Rect rect = root.FindDeep(part)->Transform().WorldRect();
            EXPECT_TRUE(rect.x >= zone.x - 0.5f && rect.XMax() <= zone.XMax() + 0.5f &&
                        rect.y >= zone.y - 0.5f && rect.YMax() <= zone.YMax() + 0.5f)
                << part << " leaves the zone above the banner";
        }
        EXPECT_EQ(Counts(*box), All(*box, 0)) << "the box's own covers leave its ad alone";
        bool isAnswered = false;
        // Listens on the button itself, so the tap has to reach it at its scaled position.
        box->ElementsContainer().YesButton().AddListener([&] { isAnswered = true; });
        ASSERT_TRUE(harness.TapObject("YesButton"));
        EXPECT_TRUE(isAnswered);
        FinishAnimations();
        ForgetPages();
    }
}

TEST_F(DialogueBoxTest, ItsAdTakesTapsOnlyWhileTheBoxIsTheTopPage) {
    // Made by hand rather than through Open, so the counts can be read before the page is shown
    // and again before its animations run. The check for an empty list keeps the comparisons below
    // from passing on nothing.
    std::shared_ptr<DialogueBox> box = std::make_shared<DialogueBox>(Main());
    ASSERT_FALSE(Counts(*box).empty());
    Main().ShowPageLast(box);
    EXPECT_EQ(Counts(*box), All(*box, 0)) << "entered (1), then last (−1)";
    FinishAnimations();
    EXPECT_EQ(Counts(*box), All(*box, 0)) << "the box's own covers leave its ad alone";

    // A second question over the first: its covers frame the same place, so only the stack's
    // order change counts.
    auto above = std::make_shared<DialogueBox>(Main());
    Main().ShowPageLast(above);
    FinishAnimations();
    // The lower box goes from 0 to 1 when covered, back to 0 when the upper one closes, and to 1
    // again when it leaves the stack itself.
    EXPECT_EQ(Counts(*box), All(*box, 1));
    for (const auto& disabler : box->ElementsContainer().NativeContainer().Disablers()) {
        EXPECT_FALSE(disabler->DependentCollider->IsEnabled());
    }
    EXPECT_EQ(Counts(*above), All(*above, 0));

    harness.PressBack();
    FinishAnimations();
    EXPECT_EQ(Counts(*box), All(*box, 0));
    for (const auto& disabler : box->ElementsContainer().NativeContainer().Disablers()) {
        EXPECT_TRUE(disabler->DependentCollider->IsEnabled());
    }

    // No animation wait here: the ad must stop taking taps as soon as its box leaves the stack,
    // not when the closing animation ends.
    harness.PressBack();
    EXPECT_EQ(Counts(*box), All(*box, 1)) << "off once it has left the stack";
}

}  // namespace
}  // namespace pages::dialogue_box
