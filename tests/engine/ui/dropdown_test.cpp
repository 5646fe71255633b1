/*
 * Checks a dropdown's value rules, what its caption and placeholder show, and the life of its
 * option list. The fixture builds one dropdown on a canvas and records each raised value in a
 * vector, so a test can compare the stored value with the exact sequence of notifications. List
 * tests open the list by a tap or by Show, then act through the harness as a user would and look
 * objects up by name. Closing shows in IsExpanded at once, while the list's objects are looked for
 * only after another frame has run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

class DropdownTest : public UiTest {
protected:
    // A dropdown with a caption and, when asked, a placeholder; no options yet.
    Dropdown& MakeDropdown(bool hasPlaceholder) {
        scene::SceneObject& canvas = MakeCanvas("Page", 100);
        // The dropdown covers x 100 to 400 and y 600 to 680, with y growing upwards. The list test
        // relies on the bottom edge at 600 and the width of 300.
        scene::SceneObject& object = MakeElement("Dropdown", canvas, {100, 600, 300, 80});
        object.AddComponent<Image>();
        Dropdown& dropdown = object.AddComponent<Dropdown>();
        caption = &MakeStretched("Caption", object).AddComponent<Text>();
        dropdown.SetCaptionText(caption);
        if (hasPlaceholder) {
            placeholder = &MakeStretched("Placeholder", object).AddComponent<Text>();
            placeholder->SetText("Choose…");
            dropdown.SetPlaceholder(placeholder);
        }
        // Subscribed before any test adds its own handler, so the recorder comes first in the
        // subscription order.
        dropdown.OnValueChanged().Subscribe([this](int value) { raised.push_back(value); });
        return dropdown;
    }

    // The scene owns these components. After ResetEngine the pointers are stale until MakeDropdown
    // sets them again, and it sets the placeholder only when asked, so looping tests null that one
    // themselves.
    Text* caption = nullptr;
    Text* placeholder = nullptr;
    std::vector<int> raised;
};

struct ValueCase {
    const char* name;
    bool hasPlaceholder;
    int optionCount;
    int start;  // set silently first
    int set;
    int expected;
    // Empty means that no notification may come; a value means exactly one, carrying that number.
    std::optional<int> raised;
};

TEST_F(DropdownTest, SettingTheValueFollowsTheRules) {
    // The lowest value is -1 with a placeholder and 0 without, the highest is the option count
    // minus one. Whether anything changed is judged on the requested number, before clamping: from
    // 2, a request for 9 differs, clamps to 2 and still raises 2, while -1 on top of -1 raises
    // nothing.
    const std::vector<ValueCase> cases = {
        {"unchanged", true, 3, -1, -1, -1, std::nullopt},
        {"a new option", true, 3, -1, 1, 1, 1},
        {"past the end clamps", true, 3, 1, 7, 2, 2},
        {"below -1 clamps", true, 3, 1, -5, -1, -1},
        {"clamped onto the old value still raises", true, 3, 2, 9, 2, 2},
        {"no placeholder: -1 clamps to 0", false, 3, 1, -1, 0, 0},
        {"no placeholder, at 0: -1 lands on 0 and raises", false, 3, 0, -1, 0, 0},
        {"no options: nothing, not even the silent start", true, 0, -1, 1, 0, std::nullopt},
    };
    for (const ValueCase& c : cases) {
        // Each case needs a fresh dropdown, since the value and options of the last one would
        // carry over. The reset does not touch the fixture's own members, hence the two lines
        // after it.
        engine::testing::EngineHarness::ResetEngine();
        raised.clear();
        placeholder = nullptr;
        Dropdown& dropdown = MakeDropdown(c.hasPlaceholder);
        for (int i = 0; i < c.optionCount; ++i) {
            dropdown.AddOptions(std::vector<std::string>{"Option " + std::to_string(i)});
        }
        dropdown.SetValueWithoutNotify(c.start);
        // Covers both the adding of options and the silent start; a raise from either would
        // otherwise be blamed on SetValue.
        ASSERT_TRUE(raised.empty()) << c.name;
        dropdown.SetValue(c.set);
        EXPECT_EQ(dropdown.Value(), c.expected) << c.name;
        // Comparing the whole vector also catches a value raised twice.
        EXPECT_EQ(raised, c.raised ? std::vector<int>{*c.raised} : std::vector<int>{}) << c.name;
    }
}

TEST_F(DropdownTest, CaptionAndPlaceholderShowTheValue) {
    Dropdown& dropdown = MakeDropdown(true);
    EXPECT_TRUE(placeholder->IsEnabled());  // no options yet
    dropdown.AddOptions(std::vector<std::string>{"English", "Русский", "Português", "Español"});
    // Adding options keeps the value, which starts at 0, so "nothing chosen" has to be set
    // explicitly.
    dropdown.SetValueWithoutNotify(-1);
    EXPECT_TRUE(placeholder->IsEnabled());
    EXPECT_EQ(caption->GetText(), "");
    dropdown.SetValue(3);
    EXPECT_FALSE(placeholder->IsEnabled());
    EXPECT_EQ(caption->GetText(), "Español");
}

TEST_F(DropdownTest, ClearingResetsSilentlyAndAddingKeepsTheValue) {
    for (bool hasPlaceholder : {true, false}) {
        engine::testing::EngineHarness::ResetEngine();
        raised.clear();
        placeholder = nullptr;
        Dropdown& dropdown = MakeDropdown(hasPlaceholder);
        dropdown.AddOptions(std::vector<std::string>{"a", "b", "c"});
        dropdown.SetValue(2);
        // Drops the 2 raised by SetValue, so that the check at the end sees only what clearing and
        // adding raise.
        raised.clear();
        dropdown.ClearOptions();
        // Clearing goes back to the lowest value the dropdown allows, not to a fixed number.
        EXPECT_EQ(dropdown.Value(), hasPlaceholder ? -1 : 0);
        EXPECT_TRUE(dropdown.Options().empty());
        dropdown.AddOptions(std::vector<std::string>{"x", "y"});
        EXPECT_EQ(dropdown.Value(), hasPlaceholder ? -1 : 0);
        EXPECT_TRUE(raised.empty());
        // Without a placeholder the value stays 0 throughout, yet the caption must move on to the
        // new first option although nothing is raised.
        EXPECT_EQ(caption->GetText(), hasPlaceholder ? "" : "x");
    }
}

// The main menu's pattern: a handler puts the value back to none; the second raise comes
// with -1, and setting -1 again raises nothing more.
TEST_F(DropdownTest, AHandlerThatResetsToNone) {
    Dropdown& dropdown = MakeDropdown(true);
    dropdown.AddOptions(std::vector<std::string>{"Addons", "Worlds", "Skins"});
    dropdown.SetValueWithoutNotify(-1);
    // SetValue(1) records 1, then this handler asks for -1, which records -1 and calls the handler
    // again; that last request equals the value and ends the recursion. It works only if 1 is
    // stored before the raise: otherwise the first -1 would match the old value and be dropped.
    dropdown.OnValueChanged().Subscribe([&](int) { dropdown.SetValue(-1); });
    dropdown.SetValue(1);
    EXPECT_EQ(raised, (std::vector<int>{1, -1}));
    EXPECT_EQ(dropdown.Value(), -1);
    EXPECT_TRUE(placeholder->IsEnabled());
}

TEST_F(DropdownTest, TheOptionListOpensOverEverythingAndAPickClosesIt) {
    Dropdown& dropdown = MakeDropdown(true);
    dropdown.AddOptions(std::vector<std::string>{"Addons", "Worlds", "Skins"});
    dropdown.SetValueWithoutNotify(-1);
    // A page shown later, on a higher canvas, does not cover the open list.
    scene::SceneObject& later = MakeCanvas("LaterPage", 101);
    // Fully transparent, yet still a graphic on a canvas with a higher order than the dropdown's
    // page.
    MakeElement("Cover", later, {0, 0, 540, 300}).AddComponent<Image>().SetColor({0, 0, 0, 0});

    EXPECT_TRUE(harness.TapObject("Dropdown"));
    ASSERT_TRUE(dropdown.IsExpanded());
    // Items are named by their index from 0, so this one is "Worlds".
    scene::SceneObject* item = harness.FindObject("Item 1");
    ASSERT_NE(item, nullptr);
    // Below the dropdown, as wide as it.
    const math::Rect itemRect = item->Transform().WorldRect();
    EXPECT_LT(itemRect.YMax(), 600);
    // The item is inset by the list's padding on its left and right sides.
    EXPECT_NEAR(itemRect.width, 300 - 2 * dropdown.ListStyle().padding, 0.01f);
    // Asks what a pointer would really hit, so an item that exists but lies under another canvas
    // fails here.
    const auto hit = EventSystem::Instance().Raycast(itemRect.Center());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object.Get(), item);

    harness.Tap(itemRect.Center());
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(caption->GetText(), "Worlds");
    harness.RunFrame();
    EXPECT_EQ(harness.FindObject("Item 1"), nullptr);

    // A press anywhere else closes it without a choice.
    dropdown.Show();
    ASSERT_TRUE(dropdown.IsExpanded());
    // To the right of the dropdown's edge at x 400 and inside the cover, so the press lands on
    // neither the dropdown nor its list.
    harness.Tap({500, 50});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(raised, std::vector<int>{1});
}

TEST_F(DropdownTest, PictureOptionsShowInTheCaptionImage) {
    Dropdown& dropdown = MakeDropdown(false);
    Image& flag = MakeStretched("Flag", dropdown.Object()).AddComponent<Image>();
    dropdown.SetCaptionImage(&flag);
    const render::SpritePtr english =
        render::Sprite::FromTexture(render::Texture::Solid(4, 4, 0, 0, 255, 255));
    const render::SpritePtr russian =
        render::Sprite::FromTexture(render::Texture::Solid(4, 4, 255, 0, 0, 255));
    dropdown.AddOptions(std::vector<render::SpritePtr>{english, russian});
    // With no placeholder the value is 0 from the start, so the first picture shows as soon as the
    // options arrive.
    EXPECT_EQ(flag.Sprite(), english);
    dropdown.SetValue(1);
    EXPECT_EQ(flag.Sprite(), russian);
    EXPECT_TRUE(flag.IsEnabled());
}

TEST_F(DropdownTest, ANonInteractableDropdownDoesNotOpen) {
    Dropdown& dropdown = MakeDropdown(true);
    dropdown.AddOptions(std::vector<std::string>{"a"});
    dropdown.SetIsInteractable(false);
    // The tap's result is left unchecked; only the list staying closed matters.
    harness.TapObject("Dropdown");
    EXPECT_FALSE(dropdown.IsExpanded());
}

// The list belongs to the dropdown: hiding the dropdown's page closes it, and clearing the
// scene with a list open leaves nothing behind.
TEST_F(DropdownTest, TheListGoesWithItsDropdown) {
    Dropdown& dropdown = MakeDropdown(true);
    dropdown.AddOptions(std::vector<std::string>{"a", "b"});
    dropdown.Show();
    ASSERT_TRUE(dropdown.IsExpanded());
    dropdown.Object().SetActive(false);
    EXPECT_FALSE(dropdown.IsExpanded());
    harness.RunFrame();
    EXPECT_EQ(harness.FindObject("Dropdown List"), nullptr);

    dropdown.Object().SetActive(true);
    dropdown.Show();
    ASSERT_NE(harness.FindObject("Dropdown List"), nullptr);
    engine::testing::EngineHarness::ResetEngine();
    // A canvas left registered by the page or by the open list would show up here.
    EXPECT_TRUE(Canvas::ActiveCanvases().empty());
}

// Escape while the list is open closes the list and is not the back key of that frame; the
// next one is.
TEST_F(DropdownTest, TheBackKeyClosesAnOpenListBeforeItMeansBack) {
    Dropdown& dropdown = MakeDropdown(true);
    dropdown.AddOptions(std::vector<std::string>{"a", "b"});
    dropdown.Show();
    ASSERT_TRUE(dropdown.IsExpanded());
    // An open list puts its dropdown on top of the back key handlers; closing must take it off
    // again, or the next press would be swallowed too.
    EXPECT_EQ(EventSystem::Instance().TopBackKeyHandler(), &dropdown);
    harness.PressBack();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_FALSE(EventSystem::Instance().IsBackKeyDownThisFrame());
    EXPECT_EQ(EventSystem::Instance().TopBackKeyHandler(), nullptr);
    harness.PressBack();
    EXPECT_TRUE(EventSystem::Instance().IsBackKeyDownThisFrame());

    // A list closed by a pick leaves the back key alone too.
    dropdown.Show();
    // Closes through Hide directly rather than by tapping an item.
    dropdown.Hide();
    harness.PressBack();
    EXPECT_TRUE(EventSystem::Instance().IsBackKeyDownThisFrame());
}

}  // namespace
}  // namespace engine::ui::testing
