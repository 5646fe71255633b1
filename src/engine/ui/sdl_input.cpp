/*
 * Turns SDL events into calls on the EventSystem and, in the other direction, turns the
 * EventSystem's text focus into SDL's text input mode. Handle sorts events by type: mouse, wheel,
 * key and text events are converted and injected on the spot, while touches go through
 * HandleFinger. That function keeps the gesture in two file-level finger slots, so the meaning of
 * a touch event depends on those that came before it. ConnectTextInput installs the listener that
 * starts and stops text input, and it does nothing unless SDL's video subsystem is already
 * running.
 */
#include "engine/ui/sdl_input.h"

#include <SDL.h>

#include <optional>

#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

namespace {

// The first finger down drives the pointer. A second one makes a pinch with it (the pointer
// then stands still until the pinch ends); further fingers are ignored, and so is the second
// finger once the first has lifted.
constexpr SDL_FingerID kNoFinger = -1;
// A default-built Finger carries kNoFinger, so assigning {} frees a slot. The position is in
// screen pixels, y up, as FingerToPixel returns it.
struct Finger {
    SDL_FingerID id = kNoFinger;
    math::Vector2 position;
};
// The second slot is filled only while the first one is, and lifting the first finger empties
// both. HandleFinger relies on this when it takes a filled second slot to mean that a pinch is
// running.
Finger primaryFinger;
Finger secondFinger;

math::Vector2 PinchCentre() {
    return (primaryFinger.position + secondFinger.position) * 0.5f;
}

float PinchDistance() {
    return math::Vector2::Distance(primaryFinger.position, secondFinger.position);
}

// In a 1000 by 500 screen, a touch at (0.25, 0.2) becomes (250, 400): the flip of y turns 0.2 from
// the top into 0.8 from the bottom.
math::Vector2 FingerToPixel(float x, float y) {
    // Finger coordinates are fractions of the window, y down.
    const render::Screen& screen = render::Screen::Instance();
    return {x * static_cast<float>(screen.Width()), (1 - y) * static_cast<float>(screen.Height())};
}

// Keys without an entry give nullopt, and Handle then reports the event as not used. The letters
// here are key presses, not typing: typed characters come separately as SDL_TEXTINPUT.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_SPACE:
            return Key::Space;
        // "+" shares its key with "=" on most layouts; the keypad has its own.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        default:
            return std::nullopt;
    }
}

bool HandleFinger(const SDL_Event& event) {
    EventSystem& input = EventSystem::Instance();
    const SDL_FingerID id = event.tfinger.fingerId;
    const math::Vector2 position = FingerToPixel(event.tfinger.x, event.tfinger.y);
    // Read before the switch changes the slots, so it tells whether a pinch was running when the
    // event arrived.
    const bool isPinching = secondFinger.id != kNoFinger;
    switch (event.type) {
        case SDL_FINGERDOWN:
            if (primaryFinger.id == kNoFinger) {
                primaryFinger = {id, position};
                input.InjectPointerDown(position);
                return true;
            }
            if (isPinching) {
                return false;
            }
            // The pointer's press is not released here; it stays down at its last place while the
            // pinch runs.
            secondFinger = {id, position};
            input.InjectPinchBegin(PinchCentre());
            return true;
        case SDL_FINGERMOTION: {
            Finger* finger = id == primaryFinger.id  ? &primaryFinger
                             : id == secondFinger.id ? &secondFinger
                                                     : nullptr;
            if (finger == nullptr) {
                return false;
            }
            if (!isPinching) {
                finger->position = position;
                input.InjectPointerMove(position);
                return true;
            }
            // The old distance has to be measured before the new position is stored, since both
            // calls read the same slots. With the first finger at (100, 100) and the second moving
            // from (200, 100) to (250, 100), the factor is 150 / 100 = 1.5 around the centre (175,
            // 100).
            const float before = PinchDistance();
            finger->position = position;
            const float after = PinchDistance();
            // Fingers on the same spot have distance 0; the factor is then 1, which avoids a
            // division by zero and a zoom to nothing.
            input.InjectPinch(PinchCentre(), before > 0 && after > 0 ? after / before : 1);
            return true;
        }
        case SDL_FINGERUP:
            if (id == secondFinger.id) {
                secondFinger = {};
                input.InjectPinchEnd();
                // The first finger may have moved during the pinch without any pointer move being
                // sent, so the pointer catches up with it before normal dragging goes on.
                input.InjectPointerMove(primaryFinger.position);
                return true;
            }
            if (id != primaryFinger.id) {
                return false;
            }
            if (isPinching) {
                // The finger left on the screen is ignored until it lifts: a press begun by a
                // pinch's end would tap whatever lies under it.
                input.InjectPinchEnd();
                // The pinch ends before the pointer is released, and the release uses the last
                // stored position, so it has to come before the slot is emptied.
                input.InjectPointerUp(primaryFinger.position);
                primaryFinger = {};
                secondFinger = {};
                return true;
            }
            primaryFinger = {};
            input.InjectPointerUp(position);
            return true;
        default:
            return false;
    }
}

}  // namespace

void SdlInput::ConnectTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    // SDL starts with text input on; typing reaches the UI only while a field has the focus.
    SDL_StopTextInput();
    EventSystem::Instance().SetTextInputListener([](bool isActive, math::Rect rect) {
        // The listener stays installed after this function returns and can be called when the
        // video subsystem has been shut down, so it checks again.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return;
        }
        if (!isActive) {
            SDL_StopTextInput();
            return;
        }
        const render::Screen& screen = render::Screen::Instance();
        // A ratio that is zero or negative falls back to 1, which keeps the divisions below valid.
        const float ratio = screen.PixelRatio() > 0 ? screen.PixelRatio() : 1;
        // The field's rectangle is in pixels with y up, while SDL wants points with y down,
        // measured to the top edge. On a screen 2000 pixels high with ratio 2, a field at y 300
        // and 100 high gets the top (2000 - 300 - 100) / 2 = 800.
        SDL_Rect area{
            static_cast<int>(rect.x / ratio),
            static_cast<int>((static_cast<float>(screen.Height()) - rect.y - rect.height) / ratio),
            static_cast<int>(rect.width / ratio), static_cast<int>(rect.height / ratio)};
        // Set before text input starts, so the input method already knows the field's place when
        // it opens.
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    });
}

bool SdlInput::Handle(const SDL_Event& event) {
    EventSystem& input = EventSystem::Instance();
    const render::Screen& screen = render::Screen::Instance();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as finger events; their synthetic mouse copies are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            const math::Vector2 position = screen.WindowPointToPixel(
                static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.InjectPointerDown(position);
            } else {
                input.InjectPointerUp(position);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            input.InjectPointerMove(screen.WindowPointToPixel(static_cast<float>(event.motion.x),
                                                              static_cast<float>(event.motion.y)));
            return true;
        case SDL_WINDOWEVENT:
            // Other listeners (the window's size) see this event too.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                input.InjectPointerLeave();
            }
            return false;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(event);
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports the opposite sign; this turns it back, so y = -1
            // flipped scrolls by +144 like an ordinary y = 1.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.InjectScroll({static_cast<float>(event.wheel.x) * sign * kWheelNotchDelta,
                                static_cast<float>(event.wheel.y) * sign * kWheelNotchDelta});
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode code = event.key.keysym.sym;
            // Tested before KeyOf, which has no entry for these two. Repeats are dropped, so
            // holding the key goes back one step only.
            if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
                if (event.key.repeat != 0) {
                    return false;
                }
                input.InjectBackKey();
                return true;
            }
            // Held keys repeat (a held Backspace deletes on).
            std::optional<Key> key = KeyOf(code);
            if (!key) {
                return false;
            }
            const Uint16 mods = event.key.keysym.mod;
            KeyEvent keyEvent;
            keyEvent.key = *key;
            keyEvent.isShift = (mods & KMOD_SHIFT) != 0;
            // The Cmd key counts as Control, so shortcuts need a single test on both kinds of
            // keyboard.
            keyEvent.isControl = (mods & (KMOD_CTRL | KMOD_GUI)) != 0;
            input.InjectKey(keyEvent);
            return true;
        }
        case SDL_TEXTINPUT:
            input.InjectText(event.text.text);
            return true;
        // Text an input method is still composing; the finished text arrives as SDL_TEXTINPUT.
        case SDL_TEXTEDITING:
            input.InjectComposition(event.edit.text, event.edit.start);
            return true;
        default:
            return false;
    }
}

}  // namespace engine::ui
