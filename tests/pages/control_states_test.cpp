// Every kind of control the pages are built of shows that it is held while the pointer is down
// on it, and that a mouse rests over it, in the tints of the page style.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/page_element_factory.h"
#include "effects/audio_toggle_button_template.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_test.h"
#include "pages/addons_list/addons_list_card_template.h"
#include "pages/consent/ads_toggle_template.h"
#include "widgets/page_style.h"
#include "widgets/ui_sprites.h"

namespace pages {
namespace {

using engine::scene::SceneObject;
using widgets::PageStyle;
namespace ui = engine::ui;

class ControlStatesTest : public ui::testing::UiTest {
protected:
    // Also covers a case that ends early on the assertion in the loop, which skips the release at
    // the loop's end.
    ~ControlStatesTest() override { widgets::UiSprites::Release(); }

    // Centred on the canvas.
    static SceneObject& Centred(SceneObject& object) {
        // Both anchors are the same point, so the size deltas that the cases set afterwards give
        // the whole size of the control.
        object.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        object.Transform().SetAnchoredPosition({0, 0});
        return object;
    }
};

TEST_F(ControlStatesTest, EveryControlShowsItsPressedAndHoveredState) {
    struct Case {
        const char* what;
        // Builds the control on the given canvas and returns the part that reacts to the pointer,
        // which may sit deeper than the object that was built. It runs inside the loop, so nothing
        // it makes has to outlive the engine reset between cases.
        std::function<ui::Selectable&(SceneObject& canvas)> make;
        ui::ColorBlock tints;
    };
    const std::vector<Case> cases{
        {"primary button",
         [&](SceneObject& canvas) -> ui::Selectable& {
             ui::Button& button = app::PageElementFactory::Button("Primary", canvas, {});
             Centred(button.Object()).Transform().SetSizeDelta({400, 128});
             return button;
         },
         PageStyle::AccentTints},
        {"panel button",
         [&](SceneObject& canvas) -> ui::Selectable& {
             ui::Button& button =
                 app::PageElementFactory::Button("Secondary", canvas, {}, /*isAccent=*/false);
             Centred(button.Object()).Transform().SetSizeDelta({400, 128});
             return button;
         },
         PageStyle::PanelTints},
        {"card",
         [&](SceneObject& canvas) -> ui::Selectable& {
             SceneObject& card = addons_list::AddonsListCardTemplate::Build(&canvas);
             return *Centred(card).GetComponent<ui::Button>();
         },
         PageStyle::PanelTints},
        {"consent toggle",
         [&](SceneObject& canvas) -> ui::Selectable& {
             SceneObject& row = consent::AdsToggleTemplate::Build(&canvas);
             Centred(row).Transform().SetSizeDelta({900, 400});
             // The row itself is not the control under test; the toggle nested in it is.
             return *row.FindDeep("Toggle")->GetComponent<ui::Toggle>();
         },
         PageStyle::PanelTints},
        {"sound switch",
         [&](SceneObject& canvas) -> ui::Selectable& {
             SceneObject& row = effects::AudioToggleButtonTemplate::Build(&canvas);
             return *Centred(row).GetComponent<ui::Toggle>();
         },
         PageStyle::PanelTints},
        {"dropdown row",
         [&](SceneObject& canvas) -> ui::Selectable& {
             ui::Dropdown& dropdown = app::PageElementFactory::Dropdown("List", canvas, {});
             Centred(dropdown.Object()).Transform().SetSizeDelta({600, 128});
             dropdown.AddOptions(std::vector<std::string>{"Addons", "Worlds"});
             // The rows can be looked up only once the list is open, so the case shows it and runs
             // a frame before the search.
             dropdown.Show();
             harness.RunFrame();
             return *engine::testing::EngineHarness::FindObject("Item 1")
                         ->GetComponent<ui::Button>();
         },
         PageStyle::PanelTints},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SceneObject& canvas = MakeCanvas("Canvas", 0, /*isScaled=*/true);
        ui::Selectable& control = test.make(canvas);
        // Layout has to run before the control's centre is measured for the pointer.
        harness.RunFrame();
        ui::Graphic* target = control.TargetGraphic();
        ASSERT_NE(target, nullptr);
        // The resting tint is checked before the pointer arrives, so the later tints are known to
        // be changes.
        EXPECT_EQ(target->TintMultiplier(), test.tints.normalColor);
        const auto centre = engine::testing::EngineHarness::ScreenCenterOf(target->Object());

        harness.PointerMove(centre);
        // One frame is all the control gets: a tint that faded in over several frames would fail
        // the exact comparison below.
        harness.RunFrame();
        EXPECT_EQ(control.CurrentState(), ui::SelectionState::Highlighted);
        EXPECT_EQ(target->TintMultiplier(), test.tints.highlightedColor);

        harness.PointerDown(centre);
        harness.RunFrame();
        EXPECT_EQ(control.CurrentState(), ui::SelectionState::Pressed);
        EXPECT_EQ(target->TintMultiplier(), test.tints.pressedColor);
        // The comparison above would also pass for a style whose pressed tint equals its normal
        // one, and a held control would then look no different.
        EXPECT_NE(test.tints.pressedColor, test.tints.normalColor);

        // Released away from it: no click, and the normal tint again.
        harness.PointerMove(centre + engine::math::Vector2{0, 2000});
        // The pointer comes up 2000 units from the centre, far outside a control such as the 400
        // by 128 button. The state therefore falls back to normal, where a release over the
        // control would leave it hovered.
        harness.PointerUp(centre + engine::math::Vector2{0, 2000});
        harness.RunFrame();
        EXPECT_EQ(target->TintMultiplier(), test.tints.normalColor);
        // Every case centres its control on the same spot, so an earlier one left in the scene
        // could take the pointer instead. The scene goes before the sprites its images may still
        // be using.
        engine::testing::EngineHarness::ResetEngine();
        widgets::UiSprites::Release();
    }
}

}  // namespace
}  // namespace pages
