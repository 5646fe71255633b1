/*
 * Drives buttons, toggles, sliders, scrollbars and images through simulated pointer input and
 * checks their values, events, tints and geometry. The fixture gives each test one canvas, and
 * Make puts an image and the control under test on an element of it. Input goes in through the
 * harness or the event system, and a frame is run where a state has to be picked up before it is
 * checked. Handlers append to local lists, so both the order and the number of raised events can
 * be compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Color;
using math::Vector2;

class ControlsTest : public UiTest {
protected:
    ControlsTest() : canvas(MakeCanvas("Canvas")) {}

    // The default rectangle starts at the canvas origin, so {100, 50} is its centre. The image is
    // added before the control and is the graphic on which the button tests read the state's tint.
    template <typename Control>
    Control& Make(const std::string& name, const math::Rect& rect = {0, 0, 200, 100}) {
        scene::SceneObject& object = MakeElement(name, canvas, rect);
        object.AddComponent<Image>();
        return object.AddComponent<Control>();
    }

    scene::SceneObject& canvas;
};

TEST_F(ControlsTest, ButtonRaisesItsListenersInOrderAndCanDropThemAll) {
    Button& button = Make<Button>("Button");
    std::vector<int> calls;
    button.AddListener([&] { calls.push_back(1); });
    const core::EventHandle second = button.AddListener([&] { calls.push_back(2); });
    // Subscribing through OnClick joins the same event as AddListener: it keeps its place in the
    // order, and RemoveAllListeners below drops it too.
    button.OnClick().Subscribe([&] { calls.push_back(3); });
    harness.TapObject("Button");
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

    button.RemoveListener(second);
    harness.TapObject("Button");
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));
    button.RemoveAllListeners();
    harness.TapObject("Button");
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(ControlsTest, ButtonTintsByStateAndIgnoresPressesWhenNotInteractable) {
    Button& button = Make<Button>("Button");
    Image& image = *button.GetComponent<Image>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    harness.RunFrame();
    EXPECT_EQ(image.TintMultiplier(), button.Colors().normalColor);

    harness.PointerDown({100, 50});
    harness.RunFrame();
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(image.TintMultiplier(), button.Colors().pressedColor);
    harness.PointerUp({100, 50});
    harness.RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.TintMultiplier(), button.Colors().normalColor);

    // The button's own switch changes the tint at once, with no frame run in between, unlike the
    // switch of a group above it.
    button.SetIsInteractable(false);
    EXPECT_EQ(image.TintMultiplier(), button.Colors().disabledColor);
    harness.Tap({100, 50});
    EXPECT_EQ(clicks, 1);

    // A group above that turns interaction off is seen within a frame.
    button.SetIsInteractable(true);
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    group.SetIsInteractable(false);
    harness.RunFrame();
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(image.TintMultiplier(), button.Colors().disabledColor);
    harness.Tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

// A mouse resting over a control highlights it; a press wins over the hover; leaving the
// control or the window ends it; a disabled control fades its caption too.
TEST_F(ControlsTest, HoverHighlightsAndDisabledFadesTheContent) {
    Button& button = Make<Button>("Button");
    Image& image = *button.GetComponent<Image>();
    scene::SceneObject& caption = MakeElement("Caption", button.Object(), {0, 0, 200, 100});
    Image& captionImage = caption.AddComponent<Image>();
    // The caption covers the whole button and lies on top of it; without this it could take the
    // pointer in the button's place.
    captionImage.SetIsRaycastTarget(false);
    ColorBlock colors;
    colors.highlightedColor = {1.25f, 1.25f, 1.25f, 1};
    colors.pressedColor = {1.5f, 1.5f, 1.5f, 1};
    colors.disabledContentColor = {1, 1, 1, 0.4f};
    button.SetColors(colors);
    // A content graphic follows only the disabled state: the highlighted and pressed tints go to
    // the button's image, while the caption stays white in every step below.
    button.AddContentGraphic(&captionImage);

    struct Step {
        const char* what;
        std::function<void()> input;
        SelectionState state;
        Color tint;
    };
    // The steps build on each other: each starts with the pointer where the one before left it, so
    // their order matters.
    const std::vector<Step> steps{
        {"mouse over",
         [&] {
             harness.PointerMove({100, 50});
         },
         SelectionState::Highlighted, colors.highlightedColor},
        {"mouse away",
         [&] {
             harness.PointerMove({400, 300});
         },
         SelectionState::Normal, colors.normalColor},
        {"back over",
         [&] {
             harness.PointerMove({120, 60});
         },
         SelectionState::Highlighted, colors.highlightedColor},
        {"held",
         [&] {
             harness.PointerDown({120, 60});
         },
         SelectionState::Pressed, colors.pressedColor},
        {"released",
         [&] {
             // Releasing gives Normal although the pointer is still over the button; the highlight
             // comes back with the next move.
             harness.PointerUp({120, 60});
         },
         SelectionState::Normal, colors.normalColor},
        {"over again",
         [&] {
             harness.PointerMove({110, 50});
         },
         SelectionState::Highlighted, colors.highlightedColor},
        {"window left", [] { EventSystem::Instance().InjectPointerLeave(); },
         SelectionState::Normal, colors.normalColor},
    };
    for (const Step& step : steps) {
        step.input();
        harness.RunFrame();
        EXPECT_EQ(button.CurrentState(), step.state) << step.what;
        EXPECT_EQ(image.TintMultiplier(), step.tint) << step.what;
        EXPECT_EQ(captionImage.TintMultiplier(), Color::White()) << step.what;
    }

    // The pointer is put over the button first, so the disabled state has to win over a hover.
    harness.PointerMove({100, 50});
    button.SetIsInteractable(false);
    harness.RunFrame();
    EXPECT_EQ(button.CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(image.TintMultiplier(), colors.disabledColor);
    EXPECT_EQ(captionImage.TintMultiplier(), colors.disabledContentColor);
    button.SetIsInteractable(true);
    harness.RunFrame();
    EXPECT_EQ(captionImage.TintMultiplier(), Color::White());
}

// One action on a toggle and the full history expected after it; a click takes no value, so value
// is not read for that kind.
struct ToggleStep {
    enum class Kind { Set, SetWithoutNotify, Click } kind;
    bool value;
    std::vector<bool> raisedAfter;  // every value raised so far
};

TEST_F(ControlsTest, ToggleRaisesOnlyOnARealChange) {
    using Kind = ToggleStep::Kind;
    // The silent step leaves the toggle off without adding to the history, so the first click
    // turns it on and adds true, and the second turns it off and adds false. Comparing the whole
    // list catches a missing raise as well as an extra one.
    const std::vector<ToggleStep> steps = {
        {Kind::Set, false, {}},                   // unchanged
        {Kind::Set, true, {true}},                // changed
        {Kind::Set, true, {true}},                // unchanged again
        {Kind::SetWithoutNotify, false, {true}},  // silent
        {Kind::Click, false, {true, true}},       // a click flips it
        {Kind::Click, false, {true, true, false}},
    };
    Toggle& toggle = Make<Toggle>("Toggle");
    scene::SceneObject& check = MakeStretched("Check", toggle.Object());
    Image& checkmark = check.AddComponent<Image>();
    toggle.SetCheckmark(&checkmark);
    std::vector<bool> raised;
    toggle.OnValueChanged().Subscribe([&](bool isOn) {
        EXPECT_EQ(toggle.IsOn(), isOn);  // stored (and shown) before the raise
        EXPECT_EQ(checkmark.RendererAlpha(), isOn ? 1 : 0);
        raised.push_back(isOn);
    });
    for (size_t i = 0; i < steps.size(); ++i) {
        const ToggleStep& step = steps[i];
        if (step.kind == Kind::Set) {
            toggle.SetIsOn(step.value);
        } else if (step.kind == Kind::SetWithoutNotify) {
            toggle.SetIsOnWithoutNotify(step.value);
        } else {
            harness.TapObject("Toggle");
        }
        EXPECT_EQ(raised, step.raisedAfter) << "step " << i;
    }
}

// A handler that sets the value again raises the event again; that inner raise runs to its
// end before the outer one goes on to its later handlers.
TEST_F(ControlsTest, ToggleHandlerThatSetsTheValueAgain) {
    Toggle& toggle = Make<Toggle>("Toggle");
    std::vector<std::string> log;
    toggle.OnValueChanged().Subscribe([&](bool isOn) {
        log.push_back(std::string("first ") + (isOn ? "on" : "off"));
        // Only the "on" raise sets the value again; the inner raise carries false, which ends the
        // recursion after one level.
        if (isOn) {
            toggle.SetIsOn(false);
        }
    });
    toggle.OnValueChanged().Subscribe(
        [&](bool isOn) { log.push_back(std::string("second ") + (isOn ? "on" : "off")); });
    toggle.SetIsOn(true);
    // The second handler hears "off" from the inner raise before "on" from the outer one, although
    // the toggle is off by then. The argument is the value of that raise, so a handler that needs
    // the current state has to ask IsOn.
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "first off", "second off", "second on"}));
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(ControlsTest, SliderJumpsToThePressAndFollowsTheDrag) {
    Slider& slider = Make<Slider>("Slider", {0, 0, 200, 40});
    scene::SceneObject& fillArea = MakeStretched("FillArea", slider.Object());
    scene::SceneObject& fill = MakeStretched("Fill", fillArea);
    fill.AddComponent<Image>();
    slider.SetFillRect(&fill);
    std::vector<float> values;
    slider.OnValueChanged().Subscribe([&](float value) { values.push_back(value); });

    // The track is 200 wide, so a press at x = 50 gives 50 / 200 = 0.25, and the fill is 0.25 x
    // 200 = 50 wide.
    harness.Tap({50, 20});
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    EXPECT_FLOAT_EQ(fill.Transform().WorldRect().width, 50);
    // Sliders drag at once, without waiting for the drag threshold.
    harness.Drag({50, 20}, {154, 20}, 2);
    EXPECT_FLOAT_EQ(slider.Value(), 0.77f);
    // The drag ends at x = 400, well past the track, and the value is held at the top of its
    // range.
    harness.Drag({154, 20}, {400, 20}, 1);
    EXPECT_FLOAT_EQ(slider.Value(), 1);
    EXPECT_EQ(values.back(), 1);

    slider.SetRange(0, 10);
    slider.SetIsWholeNumbers(true);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.3f);
    // Counted only now, after the range change and the rounding of 3.4 to 3, so that the next call
    // alone is judged.
    const size_t count = values.size();
    slider.SetValue(3.2f);  // rounds to the same value: nothing raised
    EXPECT_EQ(values.size(), count);
}

// A press on the track beside the handle pages by one handle length towards the press.
TEST_F(ControlsTest, ScrollbarPagesTowardsAPressOnTheTrack) {
    Scrollbar& bar = Make<Scrollbar>("Bar", {0, 0, 40, 400});
    scene::SceneObject& handle = MakeStretched("Handle", bar.Object());
    handle.AddComponent<Image>();
    bar.SetHandleRect(&handle);
    bar.SetDirection(ScrollbarDirection::BottomToTop);
    bar.SetSize(0.25f);
    bar.SetValue(0.5f);
    // The handle takes 0.25 x 400 = 100 units and leaves 300 to travel; at value 0.5 its lower
    // edge is at 150.
    EXPECT_EQ(handle.Transform().WorldRect(), math::Rect(0, 150, 40, 100));
    harness.Tap({20, 380});  // above the handle
    EXPECT_FLOAT_EQ(bar.Value(), 0.75f);
    // Two taps page from 0.75 through 0.5 to 0.25. The handle then starts at 0.25 x 300 = 75 and
    // reaches to 175, which is why the tap at 120 below lands on it.
    harness.Tap({20, 20});
    harness.Tap({20, 20});
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    harness.Tap({20, 120});  // on the handle: no paging
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    // Setting the steps snaps the present value at once: 0.25 lies halfway between 0 and 0.5 and
    // goes up.
    bar.SetNumberOfSteps(3);  // 0, 0.5, 1
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
}

TEST_F(ControlsTest, ImageSizesComeFromItsSprite) {
    Image& image = MakeElement("Picture", canvas, {0, 0, 300, 300}).AddComponent<Image>();
    EXPECT_EQ(image.NativeSize(), Vector2(0, 0));
    // 200 × 100 pixels at 100 pixels per unit: 200 × 100 units.
    image.SetSprite(render::Sprite::FromTexture(render::Texture::Solid(200, 100, 9, 9, 9, 255),
                                                {10, 20, 30, 40}));
    EXPECT_EQ(image.NativeSize(), Vector2(200, 100));
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(image.Transform()), 200);
    image.SetType(ImageType::Sliced);  // a sliced picture asks only for its borders
    // Opposite borders add up: 10 + 30 = 40 across and 20 + 40 = 60 down.
    EXPECT_FLOAT_EQ(image.PreferredWidth(), 40);
    EXPECT_FLOAT_EQ(image.PreferredHeight(), 60);
    image.SetType(ImageType::Simple);

    // Keeping the aspect: a 2:1 picture in a square stays 2:1, placed by the pivot.
    image.SetIsPreserveAspect(true);
    // The full width of 300 is used and the height becomes 300 / 2 = 150; with the pivot at the
    // bottom the spare space is left above.
    EXPECT_EQ(image.DrawnRect(), math::Rect(0, 0, 300, 150));
    image.Transform().SetPivot({0.5f, 1});
    // The rectangle is measured from the pivot. With the pivot at the middle of the top edge the
    // square spans -150 to 150 across and -300 to 0 down, and the picture keeps to its top half.
    EXPECT_EQ(image.DrawnRect(), math::Rect(-150, -150, 300, 150));
    // This resizes the element itself, not just the drawn area, to the sprite's 200 x 100 units.
    image.SetNativeSize();
    EXPECT_EQ(image.Transform().Rect().Size(), Vector2(200, 100));
}

}  // namespace
}  // namespace engine::ui::testing
