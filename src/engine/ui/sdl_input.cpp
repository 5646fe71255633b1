/*
 * Sorts SDL events by type, converts their positions to screen pixels and injects them into the
 * EventSystem as pointer, scroll or back-key input. Mouse and touch feed the same pointer calls,
 * so duplicates must be filtered out before injection. Touch also depends on state kept between
 * calls: the finger that went down first owns the pointer until its own release.
 */
#include "engine/ui/sdl_input.h"

#include <SDL.h>

#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

namespace engine::ui {

namespace {

// Only the first finger down drives the pointer; others are ignored until it lifts.
constexpr SDL_FingerID kNoFinger = -1;
// Set on finger down and cleared by the same finger's up. A second finger still resting on the
// screen does not take over then; it has to be lifted and put down again.
SDL_FingerID primaryFinger = kNoFinger;

// On a 1000 × 500 screen, (0.25, 0.2) becomes (250, 400): the y axis is turned over so that it
// points up.
math::Vector2 FingerToPixel(float x, float y) {
    // Finger coordinates are fractions of the window, y down.
    const render::Screen& screen = render::Screen::Instance();
    return {x * static_cast<float>(screen.Width()), (1 - y) * static_cast<float>(screen.Height())};
}

}  // namespace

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
            // Motion is forwarded whether or not a button is held.
            input.InjectPointerMove(screen.WindowPointToPixel(static_cast<float>(event.motion.x),
                                                              static_cast<float>(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            if (primaryFinger != kNoFinger) {
                return false;
            }
            primaryFinger = event.tfinger.fingerId;
            input.InjectPointerDown(FingerToPixel(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId != primaryFinger) {
                return false;
            }
            input.InjectPointerMove(FingerToPixel(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            if (event.tfinger.fingerId != primaryFinger) {
                return false;
            }
            // Freed on release so that the next finger down can claim the pointer; without this,
            // later touches would be refused.
            primaryFinger = kNoFinger;
            input.InjectPointerUp(FingerToPixel(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its amounts with the opposite sign, so they are turned back
            // here: a flipped y of 2 becomes 2 × −1 × 40 = −80.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.InjectScroll({static_cast<float>(event.wheel.x) * sign * kWheelNotchDelta,
                                static_cast<float>(event.wheel.y) * sign * kWheelNotchDelta});
            return true;
        }
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key down sends a single back action.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input.InjectBackKey();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine::ui
