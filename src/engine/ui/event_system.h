#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/i_back_key_handler.h"
#include "engine/ui/i_keyboard_handler.h"
#include "engine/ui/i_pinch_handler.h"
#include "engine/ui/key_event.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/raycast_result.h"

namespace engine::ui {

// Pointer and back-key input for the UI. Input arrives through the Inject… calls (from the
// window's SDL events, translated in SdlInput, from the automation and from tests) and is
// queued; the frame's input step (UISystem) processes the queue in arrival order, so a press,
// a move and a release injected before one frame make a click in that frame.
//
// Routing of the primary pointer (positions in screen pixels, y up):
//   down   raycast; the nearest pointer-down handler upward from the hit takes the press (or,
//          failing that, the nearest click handler); the nearest drag handler upward becomes
//          the drag target and gets initialize-potential-drag.
//   move   once the pointer is drag-threshold pixels from the press, begin-drag goes to the
//          drag target (and the press is released with pointer-up, so no click follows);
//          from then on each move is a drag.
//   up     pointer-up to the pressed object; click when the release is over the same click
//          handler and no drag began; end-drag when dragging.
//   scroll the nearest scroll handler upward from the object under the pointer.
// A move without a press (a mouse over the window) makes the topmost object under the pointer
// the hovered one; a press, a release or leaving the window ends the hover.
// On an object every component with the handler gets the event; scroll views first, then the
// others in the order they were added.
//
// Keyboard: one component at a time has the focus (SetFocus; a text field takes it when
// tapped). Keys and text go to it first; a key it leaves unused is kept in KeysThisFrame() for
// the rest of the UI. A press anywhere outside the focused object's tree takes the focus away
// before the press is handled.
//
// Pinch (two fingers): begin goes to the nearest pinch handler upward from the object under the
// centre and ends the primary pointer's gesture there (no click, no further drag: the fingers
// now zoom); each pinch and the end go to that same handler.
//
// Back key: while back-key handlers are registered (an open dropdown list), the key goes to the
// last one registered and does not count as the back key of the frame.
class EventSystem {
public:
    static EventSystem& Instance();

    void InjectPointerDown(math::Vector2 screenPosition);
    void InjectPointerMove(math::Vector2 screenPosition);
    void InjectPointerUp(math::Vector2 screenPosition);
    // The mouse left the window: nothing is hovered any more.
    void InjectPointerLeave();
    // y > 0: the wheel turned away from the user; delivered at the pointer's last position.
    void InjectScroll(math::Vector2 delta);
    void InjectBackKey();
    // A modal layer above the pages (a system dialog) takes the back key first: while a taker
    // is set and returns true, the key is used and IsBackKeyDownThisFrame() stays false. One
    // taker at a time; an empty function clears it.
    void SetBackKeyTaker(std::function<bool()> taker) { _backKeyTaker = std::move(taker); }
    // centre in screen pixels; scale: the change of the fingers' distance since the last event.
    void InjectPinchBegin(math::Vector2 centre);
    void InjectPinch(math::Vector2 centre, float scale);
    void InjectPinchEnd();
    void InjectKey(KeyEvent key);
    void InjectText(std::string text);
    void InjectComposition(std::string text, int cursor);

    // ---- keyboard focus ----
    // handler is a component that implements IKeyboardHandler (null: nobody). The old one is
    // told it lost the focus, then the new one that it has it.
    void SetFocus(scene::Component* handler);
    void ClearFocus() { SetFocus(nullptr); }
    // The focused component, or null (also once it is destroyed).
    scene::Component* Focused() const { return _focused.Get(); }
    // Told when text input starts (a field took the focus: show the soft keyboard, let the input
    // method compose near rect, in screen pixels) or stops. The desktop host connects SDL.
    void SetTextInputListener(std::function<void(bool isActive, math::Rect rect)> listener) {
        _textInputListener = std::move(listener);
    }

    // handler is a component implementing IBackKeyHandler; removing one that is not there does
    // nothing. Destroyed handlers drop out by themselves.
    void AddBackKeyHandler(scene::Component* handler);
    void RemoveBackKeyHandler(scene::Component* handler);
    // The handler the next back key goes to, or null.
    scene::Component* TopBackKeyHandler() const;
    bool IsPinching() const { return _pinchTarget.IsAlive(); }

    // ---- this frame ----
    bool IsPrimaryPointerDownThisFrame() const { return _isPointerDownThisFrame; }
    bool IsPrimaryPointerUpThisFrame() const { return _isPointerUpThisFrame; }
    bool IsPrimaryPointerPressed() const { return _isPressed; }
    math::Vector2 PrimaryPointerPosition() const { return _pointerPosition; }
    // True while an unpressed pointer rests over object or one of its children.
    bool IsHovered(const scene::SceneObject& object) const;
    bool IsBackKeyDownThisFrame() const { return _isBackKeyDownThisFrame; }
    // Keys of this frame that the focused component did not use, in order.
    const std::vector<KeyEvent>& KeysThisFrame() const { return _keysThisFrame; }

    // Every raycast target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(math::Vector2 screenPosition) const;
    // The topmost one, if any.
    std::optional<RaycastResult> Raycast(math::Vector2 screenPosition) const;

    // Pixels the pointer must travel before a drag begins: pixelDragThreshold when set (> 0),
    // else 10 × dpi / 160 but never under 10 (10 on a desktop, 30 on a 480-dpi phone).
    int DragThreshold() const;
    void SetPixelDragThreshold(int pixels) { _pixelDragThreshold = pixels; }

    // The data of the current press (valid while the pointer is pressed).
    const PointerEventData& CurrentPointer() const { return _pointer; }
    size_t QueuedCount() const { return _queue.size(); }

    // The frame's input step: clears the per-frame flags, then processes the queue.
    void Process();
    // Drops queued input and the pointer state (a fresh engine).
    void Reset();

private:
    enum class InputKind {
        Down,
        Move,
        Up,
        Leave,
        Scroll,
        Back,
        Key,
        Text,
        Composition,
        PinchBegin,
        Pinch,
        PinchEnd
    };
    struct InputEvent {
        InputKind kind;
        math::Vector2 value;
        KeyEvent key;
        std::string text;
        int cursor = 0;
        float scale = 1;
    };

    EventSystem() = default;
    static void RequestInputFrame();
    void ProcessDown(math::Vector2 position);
    void ProcessMove(math::Vector2 position);
    void ProcessUp(math::Vector2 position);
    void ProcessScroll(math::Vector2 delta);
    void MoveTo(math::Vector2 position);
    void ProcessKey(KeyEvent key);
    void ProcessBack();
    void ProcessPinchBegin(math::Vector2 centre);
    void ProcessPinch(math::Vector2 centre, float scale);
    void ProcessPinchEnd();
    IKeyboardHandler* FocusedHandler() const;
    void BeginDragIfPastThreshold();

    std::vector<InputEvent> _queue;
    PointerEventData _pointer;
    math::Vector2 _pointerPosition;
    bool _isPressed = false;
    bool _isPointerDownThisFrame = false;
    bool _isPointerUpThisFrame = false;
    bool _isBackKeyDownThisFrame = false;
    std::vector<KeyEvent> _keysThisFrame;
    scene::ObjectRef<scene::Component> _focused;
    scene::ObjectRef<scene::SceneObject> _hovered;
    std::function<void(bool, math::Rect)> _textInputListener;
    std::function<bool()> _backKeyTaker;
    std::vector<scene::ObjectRef<scene::Component>> _backKeyHandlers;
    scene::ObjectRef<scene::SceneObject> _pinchTarget;
    math::Vector2 _pinchCentre;
    int _pixelDragThreshold = 0;
};

}  // namespace engine::ui
