#include "app/keyboard_navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_scene_fixture.h"
#include "app/ui_simple_page.h"
#include "catalogue/addon_page_data_storage.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "pages/addon_page/addon_page.h"
#include "pages/downloads/downloads_page.h"
#include "widgets/fixed_scroll_rect.h"
#include "widgets/picture_zoom.h"

namespace app::testing {
namespace {

using engine::ui::Key;

class KeyboardNavigatorTest : public AppSceneFixture {
protected:
    static KeyboardNavigator& Navigator() { return *KeyboardNavigator::Instance(); }
    static std::string FocusedName() {
        engine::ui::Selectable* focused = Navigator().Focused();
        return focused != nullptr ? focused->Object().Name() : "(none)";
    }
    static std::vector<std::string> OrderNames() {
        std::vector<std::string> names;
        if (engine::scene::SceneObject* scope = KeyboardNavigator::Scope()) {
            for (engine::ui::Selectable* selectable : KeyboardNavigator::FocusOrder(*scope)) {
                names.push_back(selectable->Object().Name());
            }
        }
        return names;
    }
    void Press(Key key, bool isShift = false) {
        engine::ui::KeyEvent event;
        event.key = key;
        event.isShift = isShift;
        engine::ui::EventSystem::Instance().InjectKey(event);
        harness.RunFrame();
    }
    // The top page (a popup included) is that class and has finished its show.
    bool RunUntilTop(const std::string& pageName) {
        return harness.RunUntil([&] {
            UIBasePage* top = KeyboardNavigator::TopPage();
            return top != nullptr && top->TypeName() == pageName &&
                   !top->Animator()->IsNowPlayingAnyAnimation() && top->IsTakingInput();
        });
    }
    // The item's page of the first catalogue item with two screenshots or more, on top of the
    // main stack, as a card's tap opens it.
    // isReplacingTop: in place of the page on top, which leaves without asking for an
    // interstitial.
    void OpenItemWithPictures(size_t from = 0, bool isReplacingTop = false) {
        auto& storage = catalogue::AddonPageDataStorage::Instance();
        for (size_t i = from; i < storage.Count(); ++i) {
            if (storage.At(i).ImagesCount() >= 2) {
                openedItem = i;
                auto page = std::make_shared<pages::addon_page::AddonPage>(Main());
                page->SetData(storage.At(i));
                Main().ShowPageAndInsertAtIndex(
                    page, isReplacingTop ? Main().Count() - 1 : Main().Count());
                return;
            }
        }
        FAIL() << "no packaged item has two screenshots";
    }
    size_t openedItem = 0;
    // The item's page has read its description and shows its first screenshot.
    bool RunUntilItemShown() {
        // The pictures are read on worker threads: frames run back to back meanwhile.
        return harness.RunUntil(
            [] {
                if (!Item().AddonTextFill().has_value()) {
                    return false;
                }
                auto& images = Item().ElementsContainer().Images();
                return !images.empty() &&
                       images[0]->GetComponent<engine::ui::Image>()->Sprite() != nullptr;
            },
            /*maxFrames=*/60000);
    }
    static pages::addon_page::AddonPage& Item() {
        return dynamic_cast<pages::addon_page::AddonPage&>(*Main().At(Main().Count() - 1));
    }
    // Tab walks the whole order and comes round; Shift+Tab walks it back.
    void ExpectTabWalksTheOrder(const std::vector<std::string>& order) {
        const std::string start = FocusedName();
        auto at = std::find(order.begin(), order.end(), start);
        ASSERT_NE(at, order.end()) << start;
        size_t index = static_cast<size_t>(at - order.begin());
        for (size_t step = 0; step < order.size(); ++step) {
            Press(Key::Tab);
            index = (index + 1) % order.size();
            EXPECT_EQ(FocusedName(), order[index]) << "Tab " << step;
        }
        Press(Key::Tab, /*isShift=*/true);
        EXPECT_EQ(FocusedName(), order[(index + order.size() - 1) % order.size()]);
        Press(Key::Tab);
    }
};

struct PageFocusCase {
    const char* page;
    const char* firstFocus;
    std::vector<std::string> order;
};

// Each page in reading order (top to bottom, left to right); the focus starts on its main
// action. The versions box's clear surroundings and the scroll bars are not in the order.
TEST_F(KeyboardNavigatorTest, EachPageStartsOnItsMainActionAndTabReadsItInOrder) {
    const std::vector<PageFocusCase> cases = {
        {"MainMenuPage",
         "ToAddonsButton",
         {"ToAddonsButton", "ToDownloadsButton", "InstructionDropdown", "LanguageDropdown",
          "TextSizeDropdown", "ThemeDropdown", "ToPrivacyPolicyButton", "AudioToggleButton"}},
        {"AddonsListPage",
         "AddonsListCard_0",
         // The sort choice beside the field, then every chip of the row below.
         {"BackButton", "SearchField", "SortDropdown", "KindFilter_all", "KindFilter_addon",
          "KindFilter_world", "KindFilter_skin", "KindFilter_shader", "KindFilter_favourites",
          "AddonsListCard_0", "FavouriteToggle", "AddonsListCard_1", "FavouriteToggle"}},
        {"AddonPage",
         "RewardButton",
         {"BackButton", "FavouriteToggle", "Screenshot_0", "SupportedVersionsButton",
          "RewardButton"}},
        {"MessageBox", "OkButton", {"OkButton"}},
        {"ScreenshotViewer", "ViewerCloseButton", {"ViewerCloseButton"}},
        {"DownloadsPage", "ClearCacheButton", {"BackButton", "ClearCacheButton"}},
    };
    Build(/*isPackaged=*/true);
    // How each row's page is reached from the one before.
    const std::vector<std::function<void()>> reach = {
        [] {},
        [&] { Press(Key::Return); },
        [&] { OpenItemWithPictures(); },
        [&] { Item().ElementsContainer().SupportedVersionsButton().OnClick().Raise(); },
        [&] {
            Press(Key::Return);  // OK closes the box
            ASSERT_TRUE(RunUntilTop("AddonPage"));
            Item().OpenScreenshotViewer(0);
        },
        [&] { Main().ShowPageLast(std::make_shared<pages::downloads::DownloadsPage>(Main())); },
    };
    Press(Key::Tab);  // the first Tab shows the ring where the focus is, and moves nothing
    for (size_t i = 0; i < cases.size(); ++i) {
        const PageFocusCase& c = cases[i];
        SCOPED_TRACE(c.page);
        reach[i]();
        ASSERT_TRUE(RunUntilTop(c.page));
        if (std::string(c.page) == "AddonsListPage") {
            ASSERT_TRUE(harness.RunUntil([] { return IsShown("AddonsListCard_1"); }));
        }
        if (std::string(c.page) == "AddonPage") {
            ASSERT_TRUE(RunUntilItemShown());
        }
        harness.RunFrame();
        EXPECT_EQ(FocusedName(), c.firstFocus);
        std::vector<std::string> order = c.order;
        // The versions button shows only for an item that names its versions.
        if (std::string(c.page) == "AddonPage" && !Item().AddonTextFill()->IsVersionsExist()) {
            std::erase(order, "SupportedVersionsButton");
        }
        EXPECT_EQ(OrderNames(), order);
        ExpectTabWalksTheOrder(order);
        // Walked round: back on the main action, for the next row's Return.
        for (size_t step = 0; step < order.size() && FocusedName() != c.firstFocus; ++step) {
            Press(Key::Tab);
        }
    }
}

// The consent page, which comes first when the ads need an answer: it starts on Accept, and
// Enter accepts, which brings the menu with its own first focus.
TEST_F(KeyboardNavigatorTest, TheConsentPageStartsOnAcceptAndEnterAccepts) {
    WriteAdsSettings(/*isAdmobEnabled=*/true, /*isTesselEnabled=*/true);
    server.AddBody(kIndexPath, FixtureIndex());
    Build();
    ASSERT_TRUE(RunUntilTop("ConsentPage"));
    harness.RunFrame();
    EXPECT_EQ(FocusedName(), "AcceptButton");
    const std::vector<std::string> order = {"SettingsButton", "AcceptButton"};
    EXPECT_EQ(OrderNames(), order);
    Press(Key::Tab);  // shows the ring
    ExpectTabWalksTheOrder(order);
    ASSERT_EQ(FocusedName(), "AcceptButton");
    Press(Key::Space);
    ASSERT_TRUE(RunUntilTop("MainMenuPage"));
    harness.RunFrame();
    EXPECT_EQ(FocusedName(), "ToAddonsButton");
}

// Enter and Space act on the focused element; Escape closes an open dropdown before it means
// back.
TEST_F(KeyboardNavigatorTest, EnterAndSpaceActAndEscapeClosesAnOpenDropdownFirst) {
    Build(/*isPackaged=*/true);
    ASSERT_TRUE(RunUntilTop("MainMenuPage"));
    auto* toggle = engine::testing::EngineHarness::FindObject("AudioToggleButton")
                       ->GetComponent<engine::ui::Toggle>();
    auto* dropdown = engine::testing::EngineHarness::FindObject("LanguageDropdown")
                         ->GetComponent<engine::ui::Dropdown>();
    const bool wasOn = toggle->IsOn();
    Navigator().SetFocused(toggle);
    Press(Key::Space);
    EXPECT_NE(toggle->IsOn(), wasOn);
    Press(Key::Return);
    EXPECT_EQ(toggle->IsOn(), wasOn);

    Navigator().SetFocused(dropdown);
    Press(Key::Return);
    ASSERT_TRUE(dropdown->IsExpanded());
    harness.RunFrame();
    // The focus is in the list, on the option shown; Down goes to the next one.
    EXPECT_EQ(FocusedName(), "Item " + std::to_string(dropdown->Value()));
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "Item " + std::to_string(dropdown->Value() + 1));
    engine::ui::EventSystem::Instance().InjectBackKey();
    harness.RunFrame();
    EXPECT_FALSE(dropdown->IsExpanded());
    harness.RunFrames(3);
    EXPECT_EQ(Main().Count(), 1);
    EXPECT_EQ(KeyboardNavigator::TopPage()->TypeName(), "MainMenuPage");
    // Back on the page, the focus starts on its main action again.
    EXPECT_EQ(FocusedName(), "ToAddonsButton");
}

// Arrows move between the cards of the list, and up to the search bar's controls above it.
TEST_F(KeyboardNavigatorTest, ArrowsMoveBetweenCards) {
    Build(/*isPackaged=*/true);
    ASSERT_TRUE(RunUntilTop("MainMenuPage"));
    Press(Key::Return);
    ASSERT_TRUE(RunUntilTop("AddonsListPage"));
    ASSERT_TRUE(harness.RunUntil([] { return FocusedName() == "AddonsListCard_0"; }));
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "AddonsListCard_1");
    Press(Key::Up);
    EXPECT_EQ(FocusedName(), "AddonsListCard_0");
    Press(Key::Up);
    EXPECT_EQ(FocusedName(), "KindFilter_world");
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "AddonsListCard_0");
}

// In the gallery Left/Right turn the pictures, the focus going with the picture; Enter opens
// the viewer, where Left/Right go through the pictures and + and − zoom. (The item is opened
// over the menu: a list that scrolls meanwhile may cancel the downloads its cards share with
// the page.)
TEST_F(KeyboardNavigatorTest, ArrowsTurnThePicturesOfTheGalleryAndTheViewer) {
    Build(/*isPackaged=*/true);
    ASSERT_TRUE(RunUntilTop("MainMenuPage"));
    OpenItemWithPictures();
    ASSERT_TRUE(RunUntilTop("AddonPage"));
    ASSERT_TRUE(RunUntilItemShown());

    widgets::FixedScrollRect& gallery = Item().ElementsContainer().ImagesScrollRect();
    Navigator().SetFocused(engine::testing::EngineHarness::FindObject("Screenshot_0")
                               ->GetComponent<engine::ui::Button>());
    Press(Key::Right);
    EXPECT_EQ(gallery.NowChild(), 1);
    EXPECT_EQ(FocusedName(), "Screenshot_1");
    Press(Key::Left);
    EXPECT_EQ(gallery.NowChild(), 0);
    EXPECT_EQ(FocusedName(), "Screenshot_0");

    // Enter on a picture opens it full screen.
    Press(Key::Return);
    ASSERT_TRUE(RunUntilTop("ScreenshotViewer"));
    auto viewer = Item().Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Shown(), 0);
    Press(Key::Right);
    EXPECT_EQ(viewer->Shown(), 1);
    EXPECT_EQ(gallery.NowChild(), 1);  // the gallery follows
    Press(Key::Right);
    EXPECT_EQ(viewer->Shown(), 1);  // the last picture stays
    const widgets::PictureZoom& zoom = viewer->ElementsContainer().Picture().Zoom();
    Press(Key::Plus);
    Press(Key::Plus);
    EXPECT_NEAR(zoom.Zoom(), 1.5625f, 1e-4f);
    Press(Key::Minus);
    EXPECT_NEAR(zoom.Zoom(), 1.25f, 1e-4f);
    Press(Key::Left);
    EXPECT_EQ(viewer->Shown(), 0);
    EXPECT_FALSE(zoom.IsZoomed());  // a new picture starts fitted

    engine::ui::EventSystem::Instance().InjectBackKey();
    ASSERT_TRUE(RunUntilTop("AddonPage"));
    EXPECT_EQ(Item().Viewer(), nullptr);
}

// PageUp/PageDown/Home/End scroll the view that holds the focus, or the page's main one: the
// item's description when the focus is on the download button.
TEST_F(KeyboardNavigatorTest, PageKeysScrollTheFocusedOrMainScrollView) {
    Build(/*isPackaged=*/true);
    ASSERT_TRUE(RunUntilTop("MainMenuPage"));
    // An item whose description is several views long.
    auto isLong = [] {
        engine::ui::ScrollRect& view = Item().ElementsContainer().DescriptionScrollRect();
        return view.Content()->Rect().height > 3 * view.Viewport().Rect().height;
    };
    for (size_t from = 0;; from = openedItem + 1) {
        ASSERT_LT(from, catalogue::AddonPageDataStorage::Instance().Count()) << "none is long";
        OpenItemWithPictures(from, /*isReplacingTop=*/from > 0);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(RunUntilTop("AddonPage"));
        ASSERT_TRUE(RunUntilItemShown());
        harness.RunFrames(2);
        if (isLong()) {
            break;
        }
    }
    engine::ui::ScrollRect& description = Item().ElementsContainer().DescriptionScrollRect();
    ASSERT_EQ(FocusedName(), "RewardButton");
    EXPECT_NEAR(description.VerticalNormalizedPosition(), 1, 1e-3f);
    Press(Key::PageDown);
    const float afterPage = description.VerticalNormalizedPosition();
    EXPECT_LT(afterPage, 0.999f);
    Press(Key::End);
    EXPECT_NEAR(description.VerticalNormalizedPosition(), 0, 1e-3f);
    Press(Key::PageUp);
    EXPECT_GT(description.VerticalNormalizedPosition(), 0.001f);
    Press(Key::Home);
    EXPECT_NEAR(description.VerticalNormalizedPosition(), 1, 1e-3f);
}

}  // namespace
}  // namespace app::testing
