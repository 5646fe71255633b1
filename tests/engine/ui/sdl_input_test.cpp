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

// Records the pinch that reaches its object.
class PinchRecorder : public scene::Component, public IPinchHandler {
public:
    void OnBeginPinch(PinchEventData& data) override { events.push_back({"begin", data}); }
    void OnPinch(PinchEventData& data) override { events.push_back({"pinch", data}); }
    void OnEndPinch(PinchEventData& data) override { events.push_back({"end", data}); }
    std::vector<std::pair<std::string, PinchEventData>> events;
};

// The first finger is the pointer; a second makes a pinch with it, sent to the handler under
// the fingers' centre, while the pointer stands still; a third finger is ignored.
TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndASecondPinchesWithIt) {
    scene::SceneObject& canvas = MakeCanvas("Canvas");
    scene::SceneObject& view = MakeElement("View", canvas, {0, 0, 540, 960});
    view.AddComponent<Image>();
    auto& recorder = view.AddComponent<PinchRecorder>();
    int clicks = 0;
    view.AddComponent<Button>().AddListener([&] { ++clicks; });

    // 540 × 960: fingers at x 0.25 and 0.75 of the width are 270 pixels apart.
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)));
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERMOTION, 9, 0.2f, 0.2f)));
    // The second finger moves out: 405 pixels apart, the centre 67.5 to the right.
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERMOTION, 8, 1.0f, 0.5f)));
    harness.RunFrame();
    EXPECT_EQ(EventSystem::Instance().PrimaryPointerPosition(), Vector2(135, 480));
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].first, "begin");
    EXPECT_EQ(recorder.events[0].second.centre, Vector2(270, 480));
    EXPECT_EQ(recorder.events[1].first, "pinch");
    EXPECT_FLOAT_EQ(recorder.events[1].second.scale, 1.5f);
    EXPECT_EQ(recorder.events[1].second.previousCentre, Vector2(270, 480));
    EXPECT_EQ(recorder.events[1].second.centre, Vector2(337.5f, 480));

    // Lifting the second finger ends the pinch; the first goes on as the pointer, and its
    // release clicks nothing (the press became a pinch).
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERUP, 8, 1.0f, 0.5f)));
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERMOTION, 7, 0.3f, 0.5f)));
    EXPECT_TRUE(SdlInput::Handle(Finger(SDL_FINGERUP, 7, 0.3f, 0.5f)));
    harness.RunFrame();
    EXPECT_EQ(recorder.events.back().first, "end");
    EXPECT_EQ(recorder.events.size(), 3u);
    EXPECT_FALSE(EventSystem::Instance().IsPrimaryPointerPressed());
    EXPECT_EQ(clicks, 0);

    // The first finger lifting during a pinch ends both; the other is ignored until it lifts.
    SdlInput::Handle(Finger(SDL_FINGERDOWN, 10, 0.25f, 0.5f));
    SdlInput::Handle(Finger(SDL_FINGERDOWN, 11, 0.75f, 0.5f));
    SdlInput::Handle(Finger(SDL_FINGERUP, 10, 0.25f, 0.5f));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERMOTION, 11, 0.5f, 0.5f)));
    EXPECT_FALSE(SdlInput::Handle(Finger(SDL_FINGERUP, 11, 0.5f, 0.5f)));
    harness.RunFrame();
    EXPECT_EQ(recorder.events.back().first, "end");
    EXPECT_FALSE(EventSystem::Instance().IsPrimaryPointerPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    MakeCanvas("Canvas");
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        EXPECT_TRUE(SdlInput::Handle(Key(key)));
        harness.RunFrame();
        EXPECT_TRUE(EventSystem::Instance().IsBackKeyDownThisFrame());
        harness.RunFrame();
    }
    EXPECT_FALSE(SdlInput::Handle(Key(SDLK_F1)));
}

// Space, and + and − from the main keys (+ shares its key with =) and from the keypad.
TEST_F(SdlInputTest, SpacePlusAndMinusAreKeysOfTheUi) {
    MakeCanvas("Canvas");
    const std::vector<std::pair<SDL_Keycode, ui::Key>> cases = {
        {SDLK_SPACE, ui::Key::Space}, {SDLK_PLUS, ui::Key::Plus},
        {SDLK_EQUALS, ui::Key::Plus}, {SDLK_KP_PLUS, ui::Key::Plus},
        {SDLK_MINUS, ui::Key::Minus}, {SDLK_KP_MINUS, ui::Key::Minus},
    };
    for (const auto& [code, key] : cases) {
        EXPECT_TRUE(SdlInput::Handle(Key(code)));
        harness.RunFrame();
        const auto& keys = EventSystem::Instance().KeysThisFrame();
        ASSERT_EQ(keys.size(), 1u) << code;
        EXPECT_EQ(keys[0].key, key) << code;
    }
    EXPECT_EQ(ui::KeyFromName("space"), ui::Key::Space);
    EXPECT_EQ(ui::KeyFromName("Plus"), ui::Key::Plus);
    EXPECT_EQ(ui::KeyName(ui::Key::Minus), "Minus");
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
