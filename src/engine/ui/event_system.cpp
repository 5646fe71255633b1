/*
 * Turns queued input into calls on UI handler interfaces. The Inject calls append to one queue,
 * and Process drains it once per frame, handing each entry to the Process method for its kind.
 * Pointer, scroll and pinch-begin steps find their target by raycasting through the canvases and
 * then searching upward for a handler. One PointerEventData lives from press to release and
 * carries the pressed object, the drag target and the click eligibility between steps. Targets are
 * held as object references and fetched again in later steps, since handlers may destroy objects
 * in between.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/service_slots.h"
#include "engine/render/screen.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_begin_drag_handler.h"
#include "engine/ui/i_drag_handler.h"
#include "engine/ui/i_end_drag_handler.h"
#include "engine/ui/i_initialize_potential_drag_handler.h"
#include "engine/ui/i_pointer_click_handler.h"
#include "engine/ui/i_pointer_down_handler.h"
#include "engine/ui/i_pointer_up_handler.h"
#include "engine/ui/i_scroll_handler.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

namespace {

// The graphics of one canvas in drawing order; nested canvases that sort on their own are
// walked as canvases of their own.
void CollectTargets(scene::SceneObject& object, Canvas& canvas, math::Vector2 point, int& depth,
                    std::vector<RaycastResult>& results) {
    // An inactive or destroyed object ends the walk for its whole subtree, so its children get no
    // depth numbers either.
    if (!object.IsActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // The test against canvas matters at the start of the walk: the first object carries the
    // canvas being walked, and without it a canvas that overrides sorting would skip itself and
    // yield no targets.
    if (Canvas* own = object.GetComponent<Canvas>();
        own != nullptr && own != &canvas && own->IsEnabled() && own->IsOverrideSorting()) {
        return;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) {
            continue;
        }
        // Depth counts enabled graphics, including those that are no raycast target or miss the
        // point, so it reflects drawing order and not hit order. With a panel, a plain label and a
        // button drawn in that order, the depths are 1, 2 and 3, and a point over them gives
        // results with depths 1 and 3.
        ++depth;
        if (graphic->IsRaycastTarget() && graphic->IsRaycastLocationValid(point) &&
            CanvasGroup::IsRaycastAllowedAt(object) && RectMask::IsVisibleAt(object, point)) {
            RaycastResult result;
            result.object = object.Weak();
            result.graphic = graphic;
            result.canvas = &canvas;
            result.sortingOrder = canvas.SortingOrder();
            result.depth = depth;
            result.screenPosition = point;
            results.push_back(std::move(result));
        }
    }
    // Children are visited even when the parent's own graphics missed the point, so a child that
    // sticks out of its parent can still be hit. They come after the parent's graphics and thus
    // get higher depths.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectTargets(object.Child(i), canvas, point, depth, results);
    }
}

}  // namespace

EventSystem& EventSystem::Instance() {
    // The constructor is private, so the instance is made with a plain new inside this member
    // function; std::make_unique could not reach it.
    return core::ServiceSlots::Engine().Get<EventSystem>(
        [] { return std::unique_ptr<EventSystem>(new EventSystem()); },
        core::ServiceSlots::AtExit::Keep);
}

// Queued input is processed by the next frame's input step: a waiting host must run it.
void EventSystem::RequestInputFrame() {
    scene::FrameLoop::Instance().RequestFrame();
}

void EventSystem::InjectPointerDown(math::Vector2 screenPosition) {
    _queue.push_back({InputKind::Down, screenPosition});
    RequestInputFrame();
}

void EventSystem::InjectPointerMove(math::Vector2 screenPosition) {
    _queue.push_back({InputKind::Move, screenPosition});
    RequestInputFrame();
}

void EventSystem::InjectPointerUp(math::Vector2 screenPosition) {
    _queue.push_back({InputKind::Up, screenPosition});
    RequestInputFrame();
}

void EventSystem::InjectPointerLeave() {
    // Leaving goes through the queue like the moves do, so a move injected before it cannot bring
    // the hover back afterwards.
    _queue.push_back({InputKind::Leave, {}});
}

bool EventSystem::IsHovered(const scene::SceneObject& object) const {
    const scene::SceneObject* hovered = _hovered.Get();
    // The hovered object is the topmost hit, often a label or picture inside a control, so the
    // parents of that object count as hovered too.
    return !_isPressed && hovered != nullptr && (hovered == &object || hovered->IsChildOf(object));
}

void EventSystem::InjectScroll(math::Vector2 delta) {
    // The value field holds the wheel delta here, not a position; ProcessScroll takes the place
    // from the last known pointer position.
    _queue.push_back({InputKind::Scroll, delta});
    RequestInputFrame();
}

void EventSystem::InjectBackKey() {
    _queue.push_back({InputKind::Back, {}});
    RequestInputFrame();
}

void EventSystem::InjectPinchBegin(math::Vector2 centre) {
    _queue.push_back({InputKind::PinchBegin, centre});
}

void EventSystem::InjectPinch(math::Vector2 centre, float scale) {
    InputEvent input{InputKind::Pinch, centre};
    input.scale = scale;
    _queue.push_back(std::move(input));
}

void EventSystem::InjectPinchEnd() {
    _queue.push_back({InputKind::PinchEnd, {}});
}

void EventSystem::InjectKey(KeyEvent key) {
    InputEvent input{InputKind::Key, {}};
    input.key = key;
    _queue.push_back(std::move(input));
}

void EventSystem::InjectText(std::string text) {
    InputEvent input{InputKind::Text, {}};
    input.text = std::move(text);
    _queue.push_back(std::move(input));
}

void EventSystem::InjectComposition(std::string text, int cursor) {
    InputEvent input{InputKind::Composition, {}};
    input.text = std::move(text);
    input.cursor = cursor;
    _queue.push_back(std::move(input));
}

IKeyboardHandler* EventSystem::FocusedHandler() const {
    // A destroyed component reads as null from the reference, and the cast of null is null, so
    // callers need just one null check.
    return dynamic_cast<IKeyboardHandler*>(_focused.Get());
}

// Changes the focus in a fixed order: the new reference is stored, the old handler is told, then
// the new one, then the text input listener. Because the reference is stored first, a handler that
// asks for the focus while losing it already sees the new owner.
void EventSystem::SetFocus(scene::Component* handler) {
    // A component that cannot take keys is treated like null, so passing one clears the focus and
    // does not leave the old owner in place.
    if (handler != nullptr && dynamic_cast<IKeyboardHandler*>(handler) == nullptr) {
        handler = nullptr;
    }
    // Setting the same focus again sends no callbacks, so tapping a focused field does not restart
    // text input.
    if (handler == _focused.Get()) {
        return;
    }
    // The old handler must be fetched before the assignment below, which would make it
    // unreachable.
    IKeyboardHandler* old = FocusedHandler();
    _focused = handler;
    if (old != nullptr) {
        old->OnFocusChanged(false);
    }
    if (IKeyboardHandler* now = FocusedHandler()) {
        now->OnFocusChanged(true);
    }
    if (_textInputListener) {
        // The rectangle keeps its default value when the focus is cleared; the listener gets it
        // together with false.
        math::Rect rect;
        if (handler != nullptr) {
            rect = handler->Object().Transform().WorldRect();
        }
        _textInputListener(handler != nullptr, rect);
    }
}

void EventSystem::ProcessKey(KeyEvent key) {
    if (IKeyboardHandler* handler = FocusedHandler()) {
        handler->OnKey(key);
    }
    // With nobody focused, the key goes straight to this check and is kept for the rest of the UI.
    if (!key.isUsed) {
        _keysThisFrame.push_back(key);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(math::Vector2 screenPosition) const {
    std::vector<RaycastResult> all;
    std::vector<Canvas*> canvases = Canvas::DrawingCanvases();
    // Topmost first: the canvas drawn last, and in it the graphic drawn last.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<RaycastResult> inCanvas;
        int depth = 0;
        CollectTargets((*it)->Object(), **it, screenPosition, depth, inCanvas);
        // Results arrive in drawing order, lowest depth first; sorting by falling depth puts the
        // graphic drawn last in front. The sort stays within one canvas because depth restarts at
        // 0 for each, and the canvas order already comes from the reverse loop.
        std::stable_sort(
            inCanvas.begin(), inCanvas.end(),
            [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
        all.insert(all.end(), inCanvas.begin(), inCanvas.end());
    }
    return all;
}

std::optional<RaycastResult> EventSystem::Raycast(math::Vector2 screenPosition) const {
    // Builds the full hit list and takes its front, so both calls agree on what is topmost.
    std::vector<RaycastResult> all = RaycastAll(screenPosition);
    if (all.empty()) {
        return std::nullopt;
    }
    return all.front();
}

int EventSystem::DragThreshold() const {
    if (_pixelDragThreshold > 0) {
        return _pixelDragThreshold;
    }
    // At 200 dpi this gives 10 × 200 / 160 = 12.5, which lround takes to 13. At 96 dpi it gives 6,
    // which the max below raises to 10.
    const float scaled = 10 * render::Screen::Instance().Dpi() / 160;
    return std::max(10, static_cast<int>(std::lround(scaled)));
}

void EventSystem::Process() {
    // The flags are cleared before the queue is read, so they describe this step's input and stay
    // readable until the next call.
    _isPointerDownThisFrame = false;
    _isPointerUpThisFrame = false;
    _isBackKeyDownThisFrame = false;
    _keysThisFrame.clear();
    // Handlers may inject more input (automation replays); that waits for the next frame.
    std::vector<InputEvent> queue;
    // Swapping empties the member queue and leaves the loop with its own vector, so an Inject call
    // from a handler cannot invalidate the iteration.
    queue.swap(_queue);
    for (const InputEvent& input : queue) {
        switch (input.kind) {
            case InputKind::Down:
                ProcessDown(input.value);
                break;
            case InputKind::Move:
                ProcessMove(input.value);
                break;
            case InputKind::Up:
                ProcessUp(input.value);
                break;
            case InputKind::Leave:
                _hovered.Reset();
                break;
            case InputKind::Scroll:
                ProcessScroll(input.value);
                break;
            case InputKind::Back:
                ProcessBack();
                break;
            case InputKind::PinchBegin:
                ProcessPinchBegin(input.value);
                break;
            case InputKind::Pinch:
                ProcessPinch(input.value, input.scale);
                break;
            case InputKind::PinchEnd:
                ProcessPinchEnd();
                break;
            case InputKind::Key:
                ProcessKey(input.key);
                break;
            case InputKind::Text:
                // The handler is looked up for each entry, because an earlier entry in the same
                // queue may have moved the focus. Text with nobody focused is dropped.
                if (IKeyboardHandler* handler = FocusedHandler()) {
                    handler->OnTextInput(input.text);
                }
                break;
            case InputKind::Composition:
                if (IKeyboardHandler* handler = FocusedHandler()) {
                    handler->OnTextComposition(input.text, input.cursor);
                }
                break;
        }
    }
}

// Clears state without telling anyone: a focused component gets no focus callback, and a running
// drag or pinch gets no end event. The text input listener and the back key taker stay set.
void EventSystem::Reset() {
    _queue.clear();
    _pointer = PointerEventData();
    _pointerPosition = {};
    _isPressed = false;
    _isPointerDownThisFrame = false;
    _isPointerUpThisFrame = false;
    _isBackKeyDownThisFrame = false;
    _keysThisFrame.clear();
    _focused.Reset();
    _hovered.Reset();
    _pixelDragThreshold = 0;
    _backKeyHandlers.clear();
    _pinchTarget.Reset();
}

void EventSystem::AddBackKeyHandler(scene::Component* handler) {
    if (dynamic_cast<IBackKeyHandler*>(handler) == nullptr) {
        return;
    }
    // Removing first keeps one entry per handler and moves a handler that registers again to the
    // end, where it is next in line for the back key.
    RemoveBackKeyHandler(handler);
    _backKeyHandlers.emplace_back(handler);
}

void EventSystem::RemoveBackKeyHandler(scene::Component* handler) {
    std::erase_if(_backKeyHandlers, [handler](const scene::ObjectRef<scene::Component>& entry) {
        // Also sweeps out entries whose component has been destroyed, whichever handler was asked
        // for.
        return !entry.IsAlive() || entry.Get() == handler;
    });
}

scene::Component* EventSystem::TopBackKeyHandler() const {
    // Being const, this skips dead entries and leaves them in the list; ProcessBack and
    // RemoveBackKeyHandler erase them.
    for (auto it = _backKeyHandlers.rbegin(); it != _backKeyHandlers.rend(); ++it) {
        if (scene::Component* handler = it->Get()) {
            return handler;
        }
    }
    return nullptr;
}

void EventSystem::ProcessBack() {
    // A modal layer above the pages (a system dialog) takes it first.
    if (_backKeyTaker && _backKeyTaker()) {
        return;
    }
    // Dead entries go first, so that the emptiness check counts live handlers and the last entry
    // can be dereferenced.
    std::erase_if(_backKeyHandlers,
                  [](const scene::ObjectRef<scene::Component>& entry) { return !entry.IsAlive(); });
    if (_backKeyHandlers.empty()) {
        _isBackKeyDownThisFrame = true;
        return;
    }
    scene::Component* last = _backKeyHandlers.back().Get();
    // The entry is taken off before the call, so a handler may register itself or another one from
    // inside OnBackKey without losing that entry. One key reaches one handler: with two lists
    // open, the first key goes to the later one and the second key to the earlier.
    _backKeyHandlers.pop_back();
    try {
        // The cast to a reference relies on AddBackKeyHandler having refused components without
        // the interface. An exception from the handler is reported and the key still counts as
        // used, so the remaining queue is processed.
        dynamic_cast<IBackKeyHandler&>(*last).OnBackKey();
    } catch (...) {
        core::ReportUnhandledException(std::current_exception());
    }
}

// The fingers take over from the pointer: its drag ends where it is and its press clicks
// nothing.
void EventSystem::ProcessPinchBegin(math::Vector2 centre) {
    // Closes a pinch that is still open, so its target gets an end before a new begin is sent.
    ProcessPinchEnd();
    if (_isPressed) {
        // The pointer stays pressed during the pinch. Its later release still sends pointer-up to
        // the pressed object, but clearing this flag keeps the click away.
        _pointer.isEligibleForClick = false;
        if (scene::SceneObject* drag = _pointer.pointerDrag.Get();
            drag != nullptr && _pointer.isDragging) {
            ExecuteEvents::Execute<IEndDragHandler>(
                *drag, [this](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
        }
        _pointer.isDragging = false;
        // Without a drag target, later moves of the pressed pointer cannot start a drag again
        // before the next press.
        _pointer.pointerDrag.Reset();
    }
    std::optional<RaycastResult> hit = Raycast(centre);
    scene::SceneObject* target =
        ExecuteEvents::HandlerObject<IPinchHandler>(hit ? hit->object.Get() : nullptr);
    if (target == nullptr) {
        return;
    }
    // Stored before the handler runs, so IsPinching is already true inside OnBeginPinch. With no
    // pinch handler under the centre nothing is stored, and the following pinch events are
    // ignored.
    _pinchTarget = target;
    _pinchCentre = centre;
    PinchEventData data{centre, centre, 1};
    ExecuteEvents::Execute<IPinchHandler>(*target,
                                          [&data](IPinchHandler& h) { h.OnBeginPinch(data); });
}

void EventSystem::ProcessPinch(math::Vector2 centre, float scale) {
    scene::SceneObject* target = _pinchTarget.Get();
    if (target == nullptr) {
        return;
    }
    // Passes the new centre along with the one from the previous pinch event, so the handler can
    // pan as well as zoom. The stored centre is replaced only after the data is built.
    PinchEventData data{centre, _pinchCentre, scale};
    _pinchCentre = centre;
    ExecuteEvents::Execute<IPinchHandler>(*target, [&data](IPinchHandler& h) { h.OnPinch(data); });
}

void EventSystem::ProcessPinchEnd() {
    scene::SceneObject* target = _pinchTarget.Get();
    // Cleared before the handler runs, so IsPinching is false inside OnEndPinch and a second end
    // does nothing.
    _pinchTarget.Reset();
    if (target == nullptr) {
        return;
    }
    // The end has no centre of its own: it repeats the last one, with scale 1 for no change.
    PinchEventData data{_pinchCentre, _pinchCentre, 1};
    ExecuteEvents::Execute<IPinchHandler>(*target,
                                          [&data](IPinchHandler& h) { h.OnEndPinch(data); });
}

void EventSystem::MoveTo(math::Vector2 position) {
    // The delta must be taken before the position is overwritten. Moves from x = 100 to 104 and
    // then to 110 give deltas of 4 and 6.
    _pointer.delta = position - _pointer.position;
    _pointer.position = position;
    _pointerPosition = position;
}

// A second press without a release in between (a lost release) first ends the old press.
void EventSystem::ProcessDown(math::Vector2 position) {
    if (_isPressed) {
        // The lost release is placed at the last known position, not the new one, so the jump
        // between the two presses does not turn into a drag.
        ProcessUp(_pointerPosition);
    }
    _hovered.Reset();
    // Fresh data drops the drag target, press and flags of the previous gesture; pressPosition is
    // the fixed point the drag threshold is measured from.
    _pointer = PointerEventData();
    _pointer.position = position;
    _pointer.pressPosition = position;
    _pointerPosition = position;
    _isPressed = true;
    _isPointerDownThisFrame = true;
    _pointer.isEligibleForClick = true;

    std::optional<RaycastResult> hit = Raycast(position);
    if (hit) {
        _pointer.pointerCurrentRaycast = *hit;
        _pointer.pointerPressRaycast = *hit;
    }
    scene::SceneObject* target = hit ? hit->object.Get() : nullptr;
    if (scene::Component* focused = _focused.Get()) {
        scene::SceneObject& owner = focused->Object();
        // Pressing the focused object or a child of it keeps the focus; pressing empty space gives
        // a null target and clears it.
        if (target == nullptr || (target != &owner && !target->IsChildOf(owner))) {
            ClearFocus();
        }
    }
    _pointer.rawPointerPress = target;
    scene::SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [this](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // An object that handles clicks but not pointer-down is still remembered as pressed, otherwise
    // the release could not click it.
    if (pressed == nullptr) {
        pressed = ExecuteEvents::HandlerObject<IPointerClickHandler>(target);
    }
    _pointer.pointerPress = pressed;
    scene::SceneObject* drag = ExecuteEvents::HandlerObject<IDragHandler>(target);
    _pointer.pointerDrag = drag;
    if (drag != nullptr) {
        // The drag target hears of the press before any movement and gets the live pointer data,
        // which BeginDragIfPastThreshold reads on later moves.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            *drag,
            [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_pointer); });
    }
}

void EventSystem::ProcessMove(math::Vector2 position) {
    MoveTo(position);
    if (!_isPressed) {
        std::optional<RaycastResult> hit = Raycast(position);
        // Hover is updated only here, without a press. After a click nothing is hovered until the
        // next move arrives.
        _hovered = hit ? hit->object.Get() : nullptr;
        return;
    }
    if (std::optional<RaycastResult> hit = Raycast(position)) {
        _pointer.pointerCurrentRaycast = *hit;
    } else {
        _pointer.pointerCurrentRaycast = RaycastResult();
    }
    // May start the drag on this very move, in which case the same move also sends the first
    // OnDrag below. The target is read from the reference after this call, since the begin-drag
    // handler may have destroyed it.
    BeginDragIfPastThreshold();
    scene::SceneObject* drag = _pointer.pointerDrag.Get();
    if (_pointer.isDragging && drag != nullptr && _pointer.IsPointerMoving()) {
        ExecuteEvents::Execute<IDragHandler>(*drag,
                                             [this](IDragHandler& h) { h.OnDrag(_pointer); });
    }
}

// Starting a drag releases the press: a button under a list that starts scrolling gets its
// pointer-up now and no click at the end.
void EventSystem::BeginDragIfPastThreshold() {
    scene::SceneObject* drag = _pointer.pointerDrag.Get();
    if (_pointer.isDragging || drag == nullptr) {
        return;
    }
    const float threshold = static_cast<float>(DragThreshold());
    const float travelled = (_pointer.position - _pointer.pressPosition).SqrMagnitude();
    // Compares squares to avoid a root. With a threshold of 10, a move by (6, 8) gives 36 + 64 =
    // 100, which is not below 100, so the drag begins. With the threshold switched off for this
    // press, the first move begins it.
    if (_pointer.isUsingDragThreshold && travelled < threshold * threshold) {
        return;
    }
    ExecuteEvents::Execute<IBeginDragHandler>(
        *drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
    _pointer.isDragging = true;
    scene::SceneObject* pressed = _pointer.pointerPress.Get();
    // An object that is both pressed and dragged keeps its press and gets pointer-up at the
    // release; its click is still cancelled below.
    if (pressed != nullptr && pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            *pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
        _pointer.pointerPress.Reset();
    }
    _pointer.isEligibleForClick = false;
}

void EventSystem::ProcessUp(math::Vector2 position) {
    if (!_isPressed) {
        // A release without a press only records the position: it sends no events and does not set
        // the pointer-up flag.
        MoveTo(position);
        return;
    }
    // A release somewhere else counts as a move first. With a threshold of 10, a press at (0, 0)
    // and a release at (0, 50) over a drag target give begin-drag, drag and end-drag, and no
    // click, even if no move was injected. This must run while the pointer still counts as
    // pressed, or it would be handled as hovering.
    if (position != _pointer.position) {
        ProcessMove(position);
    }
    _isPressed = false;
    _isPointerUpThisFrame = true;
    std::optional<RaycastResult> hit = Raycast(position);
    _pointer.pointerCurrentRaycast = hit ? *hit : RaycastResult();
    scene::SceneObject* over = hit ? hit->object.Get() : nullptr;

    if (scene::SceneObject* pressed = _pointer.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            *pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
        // The click handler is searched upward from the object under the release, so letting go
        // over a button's label still finds the button. Pointer-up comes before the click, and
        // both come before end-drag.
        scene::SceneObject* clickTarget = ExecuteEvents::HandlerObject<IPointerClickHandler>(over);
        if (_pointer.isEligibleForClick && clickTarget == pressed) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                *pressed, [this](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
        }
    }
    if (scene::SceneObject* drag = _pointer.pointerDrag.Get();
        drag != nullptr && _pointer.isDragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            *drag, [this](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    _pointer.isDragging = false;
    _pointer.pointerPress.Reset();
    _pointer.pointerDrag.Reset();
    _pointer.isEligibleForClick = false;
}

void EventSystem::ProcessScroll(math::Vector2 delta) {
    // Works on a copy, so the scroll values do not leak into the data of a press in progress.
    PointerEventData data = _pointer;
    data.position = _pointerPosition;
    data.scrollDelta = delta;
    // The copied delta belongs to the last pointer move, so it is zeroed: the wheel turned, but
    // the pointer did not travel.
    data.delta = {};
    std::optional<RaycastResult> hit = Raycast(_pointerPosition);
    data.pointerCurrentRaycast = hit ? *hit : RaycastResult();
    scene::SceneObject* over = hit ? hit->object.Get() : nullptr;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        over, [&data](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine::ui
