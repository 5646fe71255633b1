/*
 * Runs the whole app on its packaged catalogue and checks the main menu: its dropdowns, its
 * buttons, its layout in a short window and its clean-up. The fixture waits until the menu is the
 * only page and keeps a raw pointer to it. Tests then act through dropdown values, taps, back
 * presses or a language change, and read the result from the page stack, the settings or the
 * menu's container. Many checks follow the action with no frame between, so those effects must be
 * immediate.
 */
#include "pages/main_menu/main_menu_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_scene_fixture.h"
#include "app/appearance_settings.h"
#include "effects/audio_mute_changer.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
#include "pages/addons_list/addons_list_page.h"
#include "pages/instructions/short_instruction_page.h"
#include "pages/privacy_policy/privacy_policy_page.h"
#include "platform/storage/stored_settings.h"

namespace pages::main_menu {
namespace {

using localization::LanguageId;
using localization::NowLanguage;

// The real app on its packaged catalogue, run until the main menu is the only page.
class MainMenuPageTest : public app::testing::AppSceneFixture {
protected:
    // Failures here use EXPECT because GoogleTest's fatal assertions cannot be used in a
    // constructor. If another page is at the bottom, the cast leaves menu null.
    MainMenuPageTest() {
        Build(/*isPackaged=*/true);
        EXPECT_TRUE(RunUntilOnly("MainMenuPage"));
        menu = dynamic_cast<MainMenuPage*>(Main().At(0).get());
    }

    engine::ui::Dropdown& Instructions() { return menu->ElementsContainer().InstructionDropdown(); }
    // The order of the texts matters, because an option's index is also the kind of instruction it
    // opens.
    std::vector<std::string> OptionTexts() {
        std::vector<std::string> texts;
        for (const auto& option : Instructions().Options()) {
            texts.push_back(option.text);
        }
        return texts;
    }

    MainMenuPage* menu = nullptr;
};

TEST_F(MainMenuPageTest, TheInstructionDropdownOffersFourKindsUnderItsPlaceholder) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(OptionTexts(), (std::vector<std::string>{"Addons", "Worlds", "Skins", "Shaders"}));
    // -1 means that nothing is chosen and the placeholder shows.
    EXPECT_EQ(Instructions().Value(), -1);
    EXPECT_FALSE(menu->IsHideByEscape());
    harness.PressBack();  // the bottom of the app stays
    EXPECT_EQ(Main().Count(), 1);
}

TEST_F(MainMenuPageTest, ALanguageChangeRebuildsTheOptionsAndKeepsThePlaceholder) {
    NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    EXPECT_EQ(OptionTexts(), (std::vector<std::string>{"Дополнения", "Миры", "Скины", "Шейдеры"}));
    EXPECT_EQ(Instructions().Value(), -1);

    NowLanguage::Instance().SetLanguage(LanguageId::Spanish);
    EXPECT_EQ(OptionTexts(),
              (std::vector<std::string>{"Complementos", "Mundos", "Skins", "Shaders"}));
}

TEST_F(MainMenuPageTest, ALanguageWithoutTextsGivesEmptyOptions) {
    // Called directly with German, so the app's own language stays as it was. Four empty options
    // remain instead of none, which keeps each index tied to its kind.
    menu->ChangeOptionsInInstructionDropdown(LanguageId::German);
    EXPECT_EQ(OptionTexts(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(MainMenuPageTest, ChoosingTheSameKindTwiceOpensTwoInstructionPages) {
    Instructions().SetValue(1);
    // The value falls back to -1 after each pick, so choosing 1 again is a change from -1 to 1 and
    // not a repeat of the same value.
    EXPECT_EQ(Instructions().Value(), -1);
    Instructions().SetValue(1);

    // The menu at index 0 and one page for each pick.
    ASSERT_EQ(Main().Count(), 3);
    for (int index : {1, 2}) {
        auto* page = dynamic_cast<instructions::ShortInstructionPage*>(Main().At(index).get());
        ASSERT_NE(page, nullptr) << Main().At(index)->TypeName();
        EXPECT_EQ(page->InstructionType(), instructions::InstructionType::World);
    }
    EXPECT_EQ(Instructions().Value(), -1);
    EXPECT_FALSE(menu->IsTakingInput());
}

TEST_F(MainMenuPageTest, ThePrivacyButtonOpensThePrivacyPolicyOverTheMenu) {
    ASSERT_TRUE(harness.TapObject("ToPrivacyPolicyButton"));
    ASSERT_EQ(Main().Count(), 2);
    EXPECT_NE(dynamic_cast<privacy_policy::PrivacyPolicyPage*>(Main().At(1).get()), nullptr);

    harness.PressBack();
    EXPECT_EQ(Main().Count(), 1);
    // The page leaves the stack at once, but the menu is asked about input only after its slide
    // has had time to end.
    harness.AdvanceTime(1);
    EXPECT_TRUE(menu->IsTakingInput());
}

TEST_F(MainMenuPageTest, TheAddonsButtonRaisesTheHookWithTheMenuAndTheListOpens) {
    std::vector<MainMenuPage*> opened;
    // The hook is static and shared by all menus. The handler refers to the local vector, so it is
    // removed before the test ends.
    auto handle = MainMenuPage::OnToAddonsButtonClick.Subscribe(
        [&](MainMenuPage& from) { opened.push_back(&from); });
    ASSERT_TRUE(harness.TapObject("ToAddonsButton"));
    MainMenuPage::OnToAddonsButtonClick.Remove(handle);

    EXPECT_EQ(opened, std::vector<MainMenuPage*>{menu});
    ASSERT_EQ(Main().Count(), 2);
    // The list opens although the test's handler only records the menu, so the app's own reaction
    // to the button ran as well.
    EXPECT_NE(dynamic_cast<addons_list::AddonsListPage*>(Main().At(1).get()), nullptr);
}

TEST_F(MainMenuPageTest, AShortWindowScrollsTheMenuToItsSoundSwitchAndKeepsItAboveTheBanner) {
    using engine::math::Rect;
    const engine::scene::SceneObject* root = harness.FindObject("MainMenuPage");
    ASSERT_NE(root, nullptr);
    const engine::scene::SceneObject* view = root->FindDeep("PageScrollRect");
    const engine::scene::SceneObject* sound = root->FindDeep("AudioToggleButton");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(sound, nullptr);
    const engine::scene::SceneObject* bar = view->Find("Scrollbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsActiveSelf()) << "the whole menu fits an upright phone: no bar";

    // A low window leaves the menu less height than it needs, so it has to scroll.
    engine::render::Screen::Instance().SetPixelSize(540, 720);
    harness.RunFrames(2);
    const Rect shown = view->Transform().WorldRect();
    // The page ends above the banner's strip (twice its 50 px) and scrolls inside.
    EXPECT_GE(shown.y, 100 - 0.5f);
    // World y grows upwards, so a bottom edge below the view's own bottom means the switch is at
    // least partly cut off.
    ASSERT_LT(sound->Transform().WorldRect().y, shown.y) << "the switch starts below the fold";
    EXPECT_TRUE(bar->IsActiveSelf());

    // The wheel acts on what lies under the pointer, so the pointer is first moved onto the
    // scrolling area.
    harness.PointerMove(shown.Center());
    harness.RunFrame();
    int notches = 0;
    // Stops once the switch's bottom edge is inside the view. The limit of 20 notches ends the
    // loop if scrolling has no effect, and the assertion after it then fails.
    while (sound->Transform().WorldRect().y < shown.y && notches < 20) {
        harness.Scroll({0, -engine::ui::SdlInput::kWheelNotchDelta});
        harness.RunFrames(30);  // the wheel's elastic step settles
        ++notches;
    }
    ASSERT_GE(sound->Transform().WorldRect().y, shown.y) << "the wheel never brought it up";
    // Being in view is not enough: a tap at the switch's centre must really flip the sound,
    // whichever state it started in.
    const bool wasMute = effects::AudioMuteChanger::Instance().IsMute();
    harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(*sound));
    EXPECT_NE(effects::AudioMuteChanger::Instance().IsMute(), wasMute);
}

TEST_F(MainMenuPageTest, ADisposedMenuStopsFollowingTheLanguageAndItsContainerIsReset) {
    auto& container = menu->ElementsContainer();
    // Holds the page past its removal from the stack, so that IsDisposed can still be asked. The
    // container belongs to its pool and stays valid too.
    std::shared_ptr<app::UIBasePage> held = Main().At(0);
    Main().RemoveFromStack(0, 1);  // idle: disposed at once
    ASSERT_TRUE(held->IsDisposed());
    EXPECT_TRUE(container.InstructionDropdown().Options().empty());
    // A subscriber left on the button would still be called when the container serves another
    // page.
    EXPECT_FALSE(container.ToAddonsButton().OnClick().HasSubscribers());

    NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    // A menu still following the language would fill the options again here.
    EXPECT_TRUE(container.InstructionDropdown().Options().empty());
}

TEST_F(MainMenuPageTest, TheTextSizeAndThemeDropdownsShowTheSettingsAndAPickChangesThem) {
    // The object must exist, as its pointer is used unchecked; a missing Dropdown component comes
    // back as null and is caught by the assertions below.
    auto dropdown = [&](const char* name) {
        return harness.FindObject(name)->GetComponent<engine::ui::Dropdown>();
    };
    auto texts = [](const engine::ui::Dropdown& from) {
        std::vector<std::string> shown;
        for (const auto& option : from.Options()) {
            shown.push_back(option.text);
        }
        return shown;
    };
    engine::ui::Dropdown* size = dropdown("TextSizeDropdown");
    engine::ui::Dropdown* theme = dropdown("ThemeDropdown");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(texts(*size), (std::vector<std::string>{"100 %", "125 %", "150 %"}));
    EXPECT_EQ(texts(*theme), (std::vector<std::string>{"Dark", "Light"}));
    EXPECT_EQ(size->Value(), 0);
    EXPECT_EQ(theme->Value(), 0);

    app::AppearanceSettings& appearance = app::AppearanceSettings::Instance();
    // Index 2 is the third entry, 150 %, and index 1 of the themes is Light.
    size->SetValue(2);
    theme->SetValue(1);
    EXPECT_EQ(appearance.TextSizePercent(), 150);
    EXPECT_EQ(appearance.Theme(), widgets::ThemeId::Light);
    // The stored number is the percentage, not the index: 150 and not 2.
    EXPECT_EQ(platform::storage::StoredSettings::Instance().GetInt("TextSize"), 150);

    // Changed elsewhere, the dropdown shows it; a new language renames the themes only.
    appearance.SetTextSizePercent(125);
    // 125 is the second size, so the dropdown moves from index 2 to 1 without a pick.
    EXPECT_EQ(size->Value(), 1);
    NowLanguage::Instance().SetLanguage(LanguageId::Russian);
    EXPECT_EQ(texts(*theme), (std::vector<std::string>{"Тёмная", "Светлая"}));
    // The options get new names while the chosen index stays, unlike the instruction dropdown,
    // which rests at -1.
    EXPECT_EQ(theme->Value(), 1);
    EXPECT_EQ(texts(*size), (std::vector<std::string>{"100 %", "125 %", "150 %"}));
    EXPECT_EQ(appearance.Theme(), widgets::ThemeId::Light) << "renaming is no pick";
}

}  // namespace
}  // namespace pages::main_menu
