/*
 * Tests the message box that is drawn inside the app window instead of by the platform: its
 * layout, its queue, its use of the back key and its place above a full-screen ad. Each test shows
 * a text through SystemMessageBox, runs frames until the dialog's scene objects exist, then finds
 * them by name to measure, tap or press them. The shell mode, the drawn-in-app switch, the list of
 * shown texts and the open dialogs are shared by the whole process, so the fixture sets them up
 * before a test and puts them back after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test.h"
#include "platform/ads_sdk/full_screen_ad_view.h"
#include "platform/ads_sdk/sdk_widgets.h"
#include "platform/shell/in_app_dialog.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_message_box.h"

namespace pages::open_mod {
namespace {

using engine::math::Rect;
using engine::scene::SceneObject;
using platform::shell::InAppDialog;
using platform::shell::SystemMessageBox;

// The system dialog as the desktop draws it inside the app window.
class SystemDialogTest : public engine::ui::testing::UiTest {
protected:
    // The list of shown texts is emptied because a test compares it whole; an entry left by an
    // earlier test would break that comparison.
    SystemDialogTest() {
        platform::shell::Shell::SetMode(platform::shell::ShellMode::Record);
        SystemMessageBox::ClearShownTexts();
        SystemMessageBox::SetIsDrawnInApp(true);
    }
    // A derived destructor runs before its base's, so the dialogs are closed while the UiTest part
    // of the fixture still exists.
    ~SystemDialogTest() override {
        InAppDialog::CloseAll();
        SystemMessageBox::SetIsDrawnInApp(false);
        SystemMessageBox::ClearShownTexts();
        platform::shell::Shell::SetMode(platform::shell::ShellMode::Auto);
    }

    static SceneObject* Find(std::string_view name) {
        return engine::testing::EngineHarness::FindObject(name);
    }
    // A missing object gives a default Rect instead of a null dereference, so a test that depends
    // on the object also checks Find.
    static Rect ScreenRect(std::string_view name) {
        SceneObject* object = Find(name);
        return object != nullptr ? object->Transform().WorldRect() : Rect{};
    }
    // Edges may differ by half a unit, which absorbs rounding in the layout: with the outer edge
    // at 0, an inner edge at -0.4 still counts as inside and one at -0.6 does not.
    static bool Contains(const Rect& outer, const Rect& inner) {
        constexpr float slack = 0.5f;
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
               inner.XMax() <= outer.XMax() + slack && inner.YMax() <= outer.YMax() + slack;
    }
    // The topmost raycast target under the centre of an object.
    static SceneObject* TopmostAt(std::string_view name) {
        auto hit = engine::ui::EventSystem::Instance().Raycast(ScreenRect(name).Center());
        return hit ? hit->object.Get() : nullptr;
    }
};

// A short message makes a short panel, centred, with the title above the text and the button
// below it, all inside the panel; a long one stops growing and scrolls.
TEST_F(SystemDialogTest, ThePanelIsAsTallAsItsTextUpToALimitThenTheTextScrolls) {
    // The box is a temporary that is gone at the end of this statement, so the dialog has to live
    // on without it.
    SystemMessageBox(nullptr).Show("No connection to the server.");
    harness.RunFrames(2);
    ASSERT_NE(Find(InAppDialog::PanelName), nullptr);
    const Rect screen{0, 0, 540, 960};
    const Rect panel = ScreenRect(InAppDialog::PanelName);
    const Rect title = ScreenRect(InAppDialog::TitleName);
    const Rect message = ScreenRect(InAppDialog::MessageName);
    const Rect button = ScreenRect(InAppDialog::ButtonName);
    EXPECT_TRUE(Contains(screen, panel));
    EXPECT_NEAR(panel.Center().x, 270, 1);
    EXPECT_NEAR(panel.Center().y, 480, 1);
    for (const Rect& part : {title, message, button}) {
        EXPECT_TRUE(Contains(panel, part));
    }
    // Rect.y is the lower edge and YMax() the upper one, so this compares the bottom of the title
    // with the top of the message; the half unit lets them touch.
    EXPECT_GT(title.y, message.YMax() - 0.5f) << "y up: the title is above the message";
    EXPECT_GT(message.y, button.YMax() - 0.5f);
    EXPECT_LT(panel.height, 300) << "a one-line message makes a small panel";
    EXPECT_EQ(Find(InAppDialog::TitleName)->GetComponent<engine::ui::Text>()->GetText(),
              "Add-on Catalogue");
    EXPECT_GE(button.height, 44) << "a touch target";

    // Dialogs wait for one another, so without this the long text would queue behind the short one
    // and the short panel would be measured twice.
    InAppDialog::CloseAll();
    std::string longText;
    for (int i = 0; i < 60; ++i) {
        longText += "A long line of the message that goes on. ";
    }
    SystemMessageBox(nullptr).Show(longText);
    harness.RunFrames(2);
    const Rect tallPanel = ScreenRect(InAppDialog::PanelName);
    const Rect view = ScreenRect("SystemDialogMessageView");
    EXPECT_TRUE(Contains(screen, tallPanel));
    EXPECT_GT(tallPanel.height, panel.height);
    // MaxMessageHeight is in the dialog's reference units while ScreenRect gives screen units; on
    // a screen 540 wide this ratio converts one to the other.
    const float scale = 540 / InAppDialog::ReferenceWidth;
    EXPECT_NEAR(view.height, InAppDialog::MaxMessageHeight * scale, 1);
    // The text object keeps its full height and only the view around it is limited; the difference
    // between the two is what can be scrolled.
    EXPECT_GT(ScreenRect(InAppDialog::MessageName).height, view.height);
    SceneObject* messageView = Find("SystemDialogMessageView");
    ASSERT_NE(messageView, nullptr);
    EXPECT_NE(messageView->GetComponent<engine::ui::ScrollRect>(), nullptr);
}

// The back key is the dialog's cancel button: it closes the dialog and reaches no page; the
// next waiting dialog follows, and with none left the back key is the pages' again.
TEST_F(SystemDialogTest, TheBackKeyClosesTheDialogAndReachesNoPage) {
    SystemMessageBox box(nullptr);
    box.Show("First");
    box.Show("Second");
    harness.RunFrame();
    // The count covers the dialog on screen and the one waiting behind it.
    EXPECT_EQ(InAppDialog::Count(), 2u);
    // Without a message object this gives an empty string, so a missing dialog fails the
    // comparison rather than crashing the test.
    auto messageText = [] {
        SceneObject* message = Find(InAppDialog::MessageName);
        return message != nullptr ? message->GetComponent<engine::ui::Text>()->GetText()
                                  : std::string();
    };
    EXPECT_EQ(messageText(), "First");

    engine::ui::EventSystem::Instance().InjectBackKey();
    harness.RunFrame();
    // The dialog uses the key up within the frame, so a page that asks in the same frame sees no
    // back key.
    EXPECT_FALSE(engine::ui::EventSystem::Instance().IsBackKeyDownThisFrame());
    EXPECT_EQ(InAppDialog::Count(), 1u);
    // The count has already dropped, but the second text is read only after a further frame in
    // which the next dialog can be built.
    harness.RunFrame();
    EXPECT_EQ(messageText(), "Second");

    ASSERT_TRUE(harness.TapObject(InAppDialog::ButtonName));
    harness.RunFrame();
    EXPECT_EQ(InAppDialog::Count(), 0u);
    EXPECT_EQ(Find(InAppDialog::RootName), nullptr);

    engine::ui::EventSystem::Instance().InjectBackKey();
    harness.RunFrame();
    EXPECT_TRUE(engine::ui::EventSystem::Instance().IsBackKeyDownThisFrame());
    // Both texts are recorded in the order of the Show calls, also when the box is drawn in the
    // app.
    EXPECT_EQ(SystemMessageBox::ShownTexts(), (std::vector<std::string>{"First", "Second"}));
}

// Above everything, a full-screen ad included: the ad's buttons take no taps while it is up.
TEST_F(SystemDialogTest, TheDialogLiesAboveAFullScreenAdAndTakesItsTaps) {
    platform::ads_sdk::FullScreenAdContent content;
    content.headline = "An ad";
    content.callToAction = "Install";
    platform::ads_sdk::FullScreenAdView& ad =
        platform::ads_sdk::FullScreenAdView::Open("Ad", content);
    int clicks = 0;
    ad.onClicked = [&] { ++clicks; };
    harness.RunFrames(2);
    ASSERT_NE(Find(platform::ads_sdk::FullScreenAdView::CallToActionName), nullptr);

    // Shown from another thread, as a loader's end may be: it appears on the frame thread.
    std::thread([] { SystemMessageBox(nullptr).Show("Disk full"); }).join();
    // The join above means that Show has returned before these frames run, so the request has to
    // be kept until the frame thread picks it up.
    harness.RunFrames(2);
    ASSERT_NE(Find(InAppDialog::RootName), nullptr);
    EXPECT_GT(Find(InAppDialog::RootName)->GetComponent<engine::ui::Canvas>()->SortingOrder(),
              platform::ads_sdk::SdkWidgets::FullScreenSortingOrder);
    EXPECT_EQ(TopmostAt(InAppDialog::ButtonName), Find(InAppDialog::ButtonName));
    // The backdrop, not the panel, covers the ad's button, so it is the backdrop that has to
    // swallow the tap below.
    EXPECT_EQ(TopmostAt(platform::ads_sdk::FullScreenAdView::CallToActionName),
              Find("SystemDialogBackdrop"));
    harness.TapObject(platform::ads_sdk::FullScreenAdView::CallToActionName);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(platform::ads_sdk::FullScreenAdView::IsAnyOpen());

    ASSERT_TRUE(harness.TapObject(InAppDialog::ButtonName));
    harness.RunFrame();
    harness.TapObject(platform::ads_sdk::FullScreenAdView::CallToActionName);
    EXPECT_EQ(clicks, 1) << "the ad takes taps again once the dialog is gone";
}

// The button shows that it is held.
TEST_F(SystemDialogTest, TheButtonShowsItsPressedStateWhileHeld) {
    SystemMessageBox(nullptr).Show("Held");
    harness.RunFrames(2);
    SceneObject* object = Find(InAppDialog::ButtonName);
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<engine::ui::Button>();
    auto* image = object->GetComponent<engine::ui::Image>();
    // The point is taken before the press and reused for the release, so both land on the same
    // spot and together make a click.
    const engine::math::Vector2 centre = ScreenRect(InAppDialog::ButtonName).Center();
    harness.PointerDown(centre);
    harness.RunFrame();
    EXPECT_EQ(button->CurrentState(), engine::ui::SelectionState::Pressed);
    EXPECT_EQ(image->TintMultiplier(), button->Colors().pressedColor);
    // Were the two colours equal, the tint check above would pass without any visible change.
    EXPECT_NE(button->Colors().pressedColor, button->Colors().normalColor);
    harness.PointerUp(centre);
    harness.RunFrame();
    EXPECT_EQ(InAppDialog::Count(), 0u);
}

}  // namespace
}  // namespace pages::open_mod
