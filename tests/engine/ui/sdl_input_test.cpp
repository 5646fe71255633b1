/*
 * Checks how raw SDL events become pointer, back-key and wheel input for the UI. Small builders
 * make an SDL_Event by hand, SdlInput::Handle takes it and answers whether it was used, and a
 * frame run by the harness delivers it before EventSystem or a widget is inspected. The screen is
 * 540 × 960 pixels, so expected positions are worked out against those numbers. Assertions on the
 * pointer or a widget come after a frame, because the tests rely on the frame to process what was
 * handed in.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/sdl_input.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace engine::ui::testing {
namespace {

using math::Vector2;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Finger coordinates are fractions of the window from 0 to 1, unlike the mouse, which gives window
// points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    return event;
}

using SdlInputTest = UiTest;

// SDL counts window points down from the top; the UI counts pixels up from the bottom.
TEST_F(SdlInputTest, WindowEventsBecomeTapsInScreenPixels) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& object = MakeElement("Button", canvas, {0, 900, 100, 60});
    object.AddComponent<Image>();
    int clicks = 0;
    object.AddComponent<Button>().AddListener([&] { ++clicks; });

    // The press at y 20 from the top lands at 960 - 20 = 940, inside the button, which spans y 900
    // to 960.
    EXPECT_TRUE(SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)));
    EXPECT_TRUE(SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20)));
    harness.RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Instance().PrimaryPointerPosition(), Vector2(10, 940));

    // The right button is not the primary pointer.
    EXPECT_FALSE(SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)));

    // On a high-density screen window points are two pixels each.
    render::Screen::Instance().SetPixelRatio(2);
    // 25 points become 50 pixels, and 20 points from the top become 960 - 40 = 920, still on the
    // button. Without the ratio the pointer would read (25, 940).
    SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 25, 20));
    SdlInput::Handle(MouseButton(SDL_MOUSEBUTTONUP, 25, 20));
    harness.RunFrame();
    EXPECT_EQ(EventSystem::Instance().PrimaryPointerPosition(), Vector2(50, 920));
    EXPECT_EQ(clicks, 2);
}

TEST_F(SdlInputTest, OnlyTheFirstFingerDrivesThePointer) {
    MakeCanvas("Canvas");
    // Finger 7 takes the pointer: 0.5 × 540 = 270 across, and a quarter down from the top is 0.75
    // × 960 = 720 up from the bottom.
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
    harness.RunFrame();
    EXPECT_EQ(EventSystem::Instance().PrimaryPointerPosition(), Vector2(270, 720));
    // Lifting the second finger must not release the pointer; that is left to finger 7.
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)));
    harness.RunFrame();
    EXPECT_FALSE(EventSystem::Instance().IsPrimaryPointerPressed());
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    MakeCanvas("Canvas");
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        EXPECT_TRUE(SdlInput::Handle(Key(key)));
        harness.RunFrame();
        EXPECT_TRUE(EventSystem::Instance().IsBackKeyDownThisFrame());
        // A frame between the keys keeps the first press from answering for the second.
        harness.RunFrame();
    }
    EXPECT_FALSE(SdlInput::Handle(Key(SDLK_SPACE)));
}

TEST_F(SdlInputTest, AWheelNotchScrollsByTheNotchDelta) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& view = MakeElement("View", canvas, {0, 0, 400, 400});
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetIsHorizontal(false);
    // The content is 2000 tall in a view of 400 and starts at -1600, so its top meets the top of
    // the view (-1600 + 2000 = 400) and it has 1600 units left to scroll upwards.
    scene::SceneObject& content = MakeElement("Content", view, {0, -1600, 400, 2000});
    scroll.SetContent(&content);
    // The wheel event built below sets no position, so the pointer has to rest over the view
    // first.
    harness.PointerMove({200, 200});
    harness.RunFrame();

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;  // one notch towards the user
    EXPECT_TRUE(SdlInput::Handle(wheel));
    harness.RunFrame();
    EXPECT_FLOAT_EQ(content.Transform().AnchoredPosition().y, -1600 + SdlInput::kWheelNotchDelta);
}

TEST_F(SdlInputTest, TheUiInstallsItselfAgainAfterTheFrameLoopIsReset) {
    MakeCanvas("Canvas");
    EXPECT_TRUE(UISystem::IsInstalled());
    engine::testing::EngineHarness::ResetEngine();
    EXPECT_FALSE(UISystem::IsInstalled());
    // Making a canvas is enough to install the UI again; no separate call is needed.
    MakeCanvas("Again");
    EXPECT_TRUE(UISystem::IsInstalled());
    // A real press shows that input reaches the event system again, not just that the installed
    // flag is set.
    harness.PointerDown({1, 1});
    harness.RunFrame();
    EXPECT_TRUE(EventSystem::Instance().IsPrimaryPointerDownThisFrame());
}

}  // namespace
}  // namespace engine::ui::testing
