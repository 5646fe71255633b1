/*
 * Turns key events into focus moves, activation and scrolling on whatever page or dropdown list is
 * on top. Each frame Update hides the ring after a pointer press, lets FollowScope settle which
 * root the focus belongs to, and then sends each key through HandleKey. The movers read the scope
 * and focus left by those steps and compute the reading order afresh on each call, so no list of
 * elements has to be kept in step with the page. The focused element, the scope and the ring are
 * held through ObjectRef and tested for null at each use. PlaceRing is the one place that shows,
 * hides or moves the ring.
 */
#include "app/keyboard_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "app/ui_simple_page.h"
#include "engine/core/clock.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text_field.h"
#include "engine/ui/toggle.h"
#include "widgets/fixed_scroll_rect.h"
#include "widgets/page_style.h"

namespace app {

namespace {

using engine::math::Rect;
using engine::math::Vector2;
using engine::scene::SceneObject;
using engine::ui::Key;
using engine::ui::Selectable;

// The part of an element that is on screen: its rectangle cut by every mask above it. Reading
// order goes by what is seen, so a card scrolled half under the search bar reads where its
// visible part is, not above the controls that cover the rest of it.
Rect VisibleRect(const engine::ui::Selectable& selectable) {
    Rect rect = selectable.Transform().WorldRect();
    for (const SceneObject* object = selectable.Object().Parent(); object != nullptr;
         object = object->Parent()) {
        const auto* mask = object->GetComponent<engine::ui::RectMask>();
        if (mask == nullptr || !mask->IsActiveAndEnabled()) {
            continue;
        }
        const Rect clip = mask->ScreenRect();
        // Intersects the two rectangles. An element spanning y 100 to 300 under a mask spanning 0
        // to 250 keeps y 100 and height 150; with no overlap the size is held at 0 instead of
        // going negative.
        const float x0 = std::max(rect.x, clip.x);
        const float y0 = std::max(rect.y, clip.y);
        const float x1 = std::min(rect.XMax(), clip.XMax());
        const float y1 = std::min(rect.YMax(), clip.YMax());
        rect = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    return rect;
}

// Set by the last navigator to awake and cleared when that same one is destroyed.
KeyboardNavigator* instance = nullptr;

Rect ScreenRect() {
    const engine::render::Screen& screen = engine::render::Screen::Instance();
    return {0, 0, static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// On screen and inside its masks. A button that fills the screen (a popup's surroundings, where
// a tap closes it) is no place for the focus.
// Scroll bars are left out: the keyboard scrolls with PageUp, PageDown, Home and End.
bool IsFocusable(Selectable& selectable) {
    if (!selectable.IsActiveAndEnabled() || !selectable.IsInteractableInHierarchy() ||
        dynamic_cast<engine::ui::Scrollbar*>(&selectable) != nullptr) {
        return false;
    }
    const Rect rect = selectable.Transform().WorldRect();
    if (rect.width <= 0 || rect.height <= 0 || !Overlaps(rect, ScreenRect())) {
        return false;
    }
    const Rect screen = ScreenRect();
    // Both limits must be met. On a screen of 1000 by 2000 they are 950 and 1800, so a 960 by 1850
    // button is left out while a 960 by 1700 one can still take the focus.
    if (rect.width >= screen.width * 0.95f && rect.height >= screen.height * 0.9f) {
        return false;
    }
    // Only the middle is tested: a card cut by its list's edge stays reachable while its centre
    // shows, and drops out of the order once the centre is scrolled away.
    return engine::ui::RectMask::IsVisibleAt(selectable.Object(), rect.Center());
}

// Walks depth first, a parent before its children, and skips the whole subtree of an inactive
// object. FocusOrder sorts stably, so this order decides between elements that tie on position.
void Collect(SceneObject& object, std::vector<Selectable*>& found) {
    if (!object.IsActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    for (Selectable* selectable : object.GetComponents<Selectable>()) {
        if (IsFocusable(*selectable)) {
            found.push_back(selectable);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Collect(object.Child(i), found);
    }
}

// The search starts at the object itself, not at its parent, and passes over disabled components.
template <class T>
T* InParents(SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (T* found = object->GetComponent<T>(); found != nullptr && found->IsActiveAndEnabled()) {
            return found;
        }
    }
    return nullptr;
}

SceneObject& MakeBar(SceneObject& ring, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    SceneObject& bar = SceneObject::Create("FocusRingEdge", &ring);
    engine::scene::RectTransform& rect = bar.Transform();
    rect.SetAnchors(anchorMin, anchorMax);
    // The pivot sits in the middle of the anchors, which makes the bar grow inward from its edge.
    // Anchors (0, 1) and (1, 1) give pivot (0.5, 1), so the top bar hangs down from the top edge
    // by its thickness.
    rect.SetPivot({(anchorMin.x + anchorMax.x) / 2, (anchorMin.y + anchorMax.y) / 2});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    auto& image = bar.AddComponent<engine::ui::Image>();
    image.SetColor(widgets::PageStyle::Accent);
    // The ring lies over the focused element, and its bars must not catch the presses meant for
    // that element.
    image.SetIsRaycastTarget(false);
    return bar;
}

// Four accent bars along the inside of the element's edges: inside, so that the mask of a list
// or a gallery, which ends where its element ends, leaves them visible.
SceneObject& MakeRing() {
    constexpr float t = KeyboardNavigator::RingThickness;
    SceneObject& ring = SceneObject::Create("FocusRing");
    // The ring becomes a child of the focused element; without this, a layout group on that
    // element would give the ring a slot among its real children.
    ring.AddComponent<engine::ui::LayoutElement>().SetIsIgnoringLayout(true);
    MakeBar(ring, {0, 1}, {1, 1}, {0, t});
    MakeBar(ring, {0, 0}, {1, 0}, {0, t});
    MakeBar(ring, {0, 0}, {0, 1}, {t, 0});
    MakeBar(ring, {1, 0}, {1, 1}, {t, 0});
    return ring;
}

}  // namespace

KeyboardNavigator* KeyboardNavigator::Instance() {
    return instance;
}

void KeyboardNavigator::Awake() {
    instance = this;
}

void KeyboardNavigator::OnDestroy() {
    // Another navigator may have awoken since and taken the place; its pointer must survive this
    // one's end.
    if (instance == this) {
        instance = nullptr;
    }
    // The ring hangs under the focused element, not under this object, so it has to be destroyed
    // separately.
    if (SceneObject* ring = _ring.Get()) {
        engine::scene::Destroy(*ring);
    }
}

UIBasePage* KeyboardNavigator::TopPage() {
    PageStack& main = PageStack::MainPageStack();
    UIBasePage* top = main.LastPage();
    // Only a simple page has a local stack. When that stack is empty, the page itself stays the
    // top one.
    if (auto* simple = dynamic_cast<UISimplePage*>(top)) {
        if (UIBasePage* popup = simple->LocalPageStack().LastPage()) {
            top = popup;
        }
    }
    return top;
}

SceneObject* KeyboardNavigator::Scope() {
    if (auto* dropdown = dynamic_cast<engine::ui::Dropdown*>(
            engine::ui::EventSystem::Instance().TopBackKeyHandler())) {
        // With no list object to show, the page below is the scope, as if the dropdown were
        // closed.
        if (SceneObject* list = dropdown->ListObject()) {
            return list;
        }
    }
    UIBasePage* top = TopPage();
    return top != nullptr ? top->RootObject() : nullptr;
}

// Rows first: an element belongs to the row of the first element (highest top) whose height
// holds its middle; each row reads left to right.
std::vector<Selectable*> KeyboardNavigator::FocusOrder(SceneObject& scope) {
    std::vector<Selectable*> found;
    Collect(scope, found);
    std::stable_sort(found.begin(), found.end(), [](Selectable* a, Selectable* b) {
        return VisibleRect(*a).YMax() > VisibleRect(*b).YMax();
    });
    std::vector<Selectable*> ordered;
    std::vector<bool> isTaken(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        if (isTaken[i]) {
            continue;
        }
        const Rect head = VisibleRect(*found[i]);
        std::vector<Selectable*> row;
        for (size_t j = i; j < found.size(); ++j) {
            const float middle = VisibleRect(*found[j]).Center().y;
            // Each element is tested against the row's head, not against its neighbours, so a row
            // cannot creep down the page. With a head spanning 100 to 200, an element spanning 140
            // to 180 (middle 160) joins the row, while one spanning 50 to 120 (middle 85) waits
            // for a later row.
            if (!isTaken[j] && middle >= head.y && middle <= head.YMax()) {
                isTaken[j] = true;
                row.push_back(found[j]);
            }
        }
        std::stable_sort(row.begin(), row.end(), [](Selectable* a, Selectable* b) {
            return VisibleRect(*a).x < VisibleRect(*b).x;
        });
        ordered.insert(ordered.end(), row.begin(), row.end());
    }
    return ordered;
}

void KeyboardNavigator::SetFocused(Selectable* selectable) {
    // Without this mark FollowScope would pull the focus back to the page's main action on the
    // next frame.
    _isMoved = true;
    Focus(selectable);
}

// Leaves _isMoved alone, so FollowScope can use it without ending its own wait for a later main
// action.
void KeyboardNavigator::Focus(Selectable* selectable) {
    if (selectable == _focused.Get()) {
        return;
    }
    _focused = selectable;
    PlaceRing();
}

void KeyboardNavigator::Update() {
    engine::ui::EventSystem& input = engine::ui::EventSystem::Instance();
    // Handled before the keys, so a key arriving in the same frame as the press brings the ring
    // back.
    if (input.IsPrimaryPointerDownThisFrame() && _isRingShown) {
        _isRingShown = false;
        PlaceRing();
    }
    // Comes before the keys, so that they act on the page now on top, and before the time check,
    // so that the focus keeps following pages while time is stopped.
    FollowScope();
    // A full-screen ad owns the keys meanwhile.
    if (engine::core::Clock::Instance().TimeScale() == 0) {
        return;
    }
    for (const engine::ui::KeyEvent& key : input.KeysThisFrame()) {
        HandleKey(key);
    }
}

void KeyboardNavigator::LateUpdate() {
    // Covers an element that went away after Update: the ring is hidden in this frame instead of
    // waiting for the next change of focus.
    if (!_focused && _ring) {
        PlaceRing();
    }
}

// A new top page (or an opened or closed dropdown list) puts the focus on its main action; a
// focused element that went away hands it to the first one.
void KeyboardNavigator::FollowScope() {
    SceneObject* scope = Scope();
    if (scope != _scope.Get()) {
        _scope = scope;
        // The old element belongs to the old scope. Clearing it also makes the checks further down
        // treat the focus as gone if no first element is found here.
        _focused.Reset();
        _isMoved = false;
        if (scope == nullptr) {
            PlaceRing();
            return;
        }
        Selectable* first = nullptr;
        if (auto* dropdown = dynamic_cast<engine::ui::Dropdown*>(
                engine::ui::EventSystem::Instance().TopBackKeyHandler());
            dropdown != nullptr && dropdown->ListObject() == scope) {
            // The option shown, else the first.
            std::vector<Selectable*> items = FocusOrder(*scope);
            const int value = dropdown->Value();
            if (!items.empty()) {
                // The clamp covers a value outside the list: with three items, -1 gives the first
                // and 5 gives the last.
                first = items[static_cast<size_t>(
                    std::clamp<int>(value, 0, static_cast<int>(items.size()) - 1))];
            }
        } else if (UIBasePage* top = TopPage()) {
            first = top->MainAction();
        }
        if (first != nullptr && first->Object().IsActiveInHierarchy()) {
            Focus(first);
        }
    }
    if (scope == nullptr) {
        return;
    }
    Selectable* focused = _focused.Get();
    // An element that is merely hidden counts as gone too, so the focus does not rest on something
    // the user cannot see.
    const bool isGone = focused == nullptr || focused->Object().IsDestroyed() ||
                        !focused->Object().IsActiveInHierarchy();
    UIBasePage* top = TopPage();
    // Until a key moves it, the focus waits for a main action that comes later (the first card
    // once the list has made it).
    Selectable* main = (isGone || !_isMoved) && top != nullptr && top->RootObject() == scope
                           ? top->MainAction()
                           : nullptr;
    // While a dropdown list is the scope it is not the page's root, so main stays null and the
    // page's action cannot draw the focus out of the list.
    if (main != nullptr && main != focused && main->Object().IsActiveInHierarchy()) {
        Focus(main);
        return;
    }
    if (!isGone) {
        return;
    }
    // Reached only when the focus is gone and no active main action can take it. If nothing is
    // focusable the focus stays as it is, and the search runs again next frame.
    std::vector<Selectable*> order = FocusOrder(*scope);
    if (!order.empty()) {
        Focus(order.front());
    }
}

void KeyboardNavigator::HandleKey(const engine::ui::KeyEvent& key) {
    engine::ui::EventSystem& input = engine::ui::EventSystem::Instance();
    // Typing into a field: only Tab leaves it.
    if (input.Focused() != nullptr) {
        if (key.key != Key::Tab) {
            return;
        }
        // Tab then goes on as a normal navigation key, moving from the navigator's own focus,
        // which is kept apart from the typing focus.
        input.ClearFocus();
    }
    // Must be read before the flag is raised, because Tab below needs to know whether the ring was
    // already visible.
    const bool wasShown = _isRingShown;
    _isRingShown = true;
    // A page that uses the key ends the handling here, without marking the focus as moved by the
    // user.
    if (UIBasePage* top = TopPage(); top != nullptr && top->OnKeyPressed(key)) {
        PlaceRing();
        return;
    }
    _isMoved = _isMoved || key.key == Key::Tab || key.key == Key::Left || key.key == Key::Right ||
               key.key == Key::Up || key.key == Key::Down;
    switch (key.key) {
        case Key::Tab:
            // The first Tab only shows where the focus is.
            if (wasShown || !_focused) {
                // With no focus there is nothing to show, so even the first Tab moves.
                MoveInOrder(key.isShift ? -1 : 1);
            }
            break;
        case Key::Return:
        case Key::Space:
            Activate();
            break;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            // A gallery that takes the key keeps it, so one press never both turns a picture and
            // jumps to a neighbour.
            if (!PageGallery(key.key)) {
                MoveByArrow(key.key);
            }
            break;
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            ScrollFocusedView(key.key);
            break;
        default:
            break;
    }
    // Needed even when the focus did not change: this key may be the one that turned the ring on,
    // and Focus returns early for the same element.
    PlaceRing();
}

void KeyboardNavigator::MoveInOrder(int step) {
    SceneObject* scope = _scope.Get();
    if (scope == nullptr) {
        return;
    }
    std::vector<Selectable*> order = FocusOrder(*scope);
    if (order.empty()) {
        return;
    }
    const auto at = std::find(order.begin(), order.end(), _focused.Get());
    const int count = static_cast<int>(order.size());
    // Adding count before the remainder keeps the index from going negative. With four elements, a
    // step back from 0 gives (0 - 1 + 4) % 4 = 3, and a step on from 3 gives 8 % 4 = 0. A focus
    // that is not in the order enters at the first element going forward and at the last going
    // back.
    int index = at == order.end() ? (step > 0 ? 0 : count - 1)
                                  : (static_cast<int>(at - order.begin()) + step + count) % count;
    Focus(order[static_cast<size_t>(index)]);
    // The element may have only its middle in view. Showing it whole can also bring the centres of
    // later elements into view, which makes them focusable for the next Tab.
    ScrollIntoView(*order[static_cast<size_t>(index)]);
}

void KeyboardNavigator::Activate() {
    Selectable* focused = _focused.Get();
    // The element may have been disabled since it took the focus, and raising the click directly
    // would not check that.
    if (focused == nullptr || !focused->IsInteractableInHierarchy()) {
        return;
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(focused)) {
        button->OnClick().Raise();
    } else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(focused)) {
        toggle->SetIsOn(!toggle->IsOn());
    } else if (auto* dropdown = dynamic_cast<engine::ui::Dropdown*>(focused)) {
        if (dropdown->IsExpanded()) {
            dropdown->Hide();
        } else {
            dropdown->Show();
        }
    } else if (auto* field = dynamic_cast<engine::ui::TextField*>(focused)) {
        // From here on HandleKey ignores all keys but Tab until the field loses the typing focus.
        engine::ui::EventSystem::Instance().SetFocus(field);
    }
}

// Left and Right in a paging gallery turn its pictures; the focus goes with the picture.
bool KeyboardNavigator::PageGallery(Key key) {
    if (key != Key::Left && key != Key::Right) {
        return false;
    }
    Selectable* focused = _focused.Get();
    auto* gallery =
        focused != nullptr ? InParents<widgets::FixedScrollRect>(&focused->Object()) : nullptr;
    // Returning false hands the key on to MoveByArrow; once past this check the key counts as
    // used, whether or not a picture takes the focus.
    if (gallery == nullptr || gallery->ScrollRect() == nullptr ||
        gallery->ScrollRect()->Content() == nullptr) {
        return false;
    }
    if (key == Key::Left) {
        gallery->PreviousImage();
    } else {
        gallery->NextImage();
    }
    SceneObject& content = gallery->ScrollRect()->Content()->Object();
    int index = 0;
    for (size_t i = 0; i < content.ChildCount(); ++i) {
        SceneObject& child = content.Child(i);
        if (!child.IsActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        // The gallery's number is matched against live, active children only. With children A
        // (inactive), B and C, number 1 means C.
        if (index++ == gallery->NowChild()) {
            if (auto* picture = child.GetComponent<Selectable>()) {
                Focus(picture);
            }
            break;
        }
    }
    return true;
}

// The nearest element whose middle lies that way, the distance across the way counting
// double, so that Down from a card reaches the card below rather than one beside it.
void KeyboardNavigator::MoveByArrow(Key key) {
    SceneObject* scope = _scope.Get();
    Selectable* focused = _focused.Get();
    if (scope == nullptr) {
        return;
    }
    if (focused == nullptr) {
        // Nothing to measure from, so any arrow enters at the first element.
        MoveInOrder(1);
        return;
    }
    const Vector2 direction = key == Key::Left    ? Vector2(-1, 0)
                              : key == Key::Right ? Vector2(1, 0)
                              : key == Key::Up    ? Vector2(0, 1)
                                                  : Vector2(0, -1);
    const Vector2 from = focused->Transform().WorldRect().Center();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : FocusOrder(*scope)) {
        if (candidate == focused) {
            continue;
        }
        const Vector2 offset = candidate->Transform().WorldRect().Center() - from;
        const float along = offset.Dot(direction);
        // Leaves out what lies behind or level, with one pixel of slack so that rounding does not
        // make a neighbour in the same row count as above or below.
        if (along <= 1) {
            continue;
        }
        const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Down from (100, 500): a card at (100, 300) scores 200 + 2 * 0 = 200, while one at (220,
        // 450) scores 50 + 2 * 120 = 290, so the card straight below wins although the other is
        // closer. On equal scores the earlier in reading order stays.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) {
        Focus(best);
        ScrollIntoView(*best);
        return;
    }
    // Nothing more on screen that way: a list shows what comes next.
    if (engine::ui::ScrollRect* view = FocusedScrollView();
        view != nullptr && (key == Key::Up || key == Key::Down)) {
        // Only the view moves; the focus keeps its element, and a further press can pick from what
        // has scrolled in.
        ScrollFocusedView(key == Key::Up ? Key::PageUp : Key::PageDown);
    }
}

engine::ui::ScrollRect* KeyboardNavigator::FocusedScrollView() const {
    Selectable* focused = _focused.Get();
    SceneObject* object = focused != nullptr ? &focused->Object() : nullptr;
    for (; object != nullptr; object = object->Parent()) {
        auto* view = object->GetComponent<engine::ui::ScrollRect>();
        // Horizontal views are passed over, so from a picture in a sideways gallery the search
        // climbs on to the page's own vertical view.
        if (view != nullptr && view->IsActiveAndEnabled() && view->IsVertical()) {
            return view;
        }
    }
    // Else the page's largest vertical scroll view (an item's description).
    SceneObject* scope = _scope.Get();
    if (scope == nullptr) {
        return nullptr;
    }
    engine::ui::ScrollRect* largest = nullptr;
    float largestArea = 0;
    // An explicit stack walks the whole scope; an inactive object is dropped together with its
    // children, so a hidden tab's view is not chosen.
    std::vector<SceneObject*> stack{scope};
    while (!stack.empty()) {
        SceneObject* next = stack.back();
        stack.pop_back();
        if (!next->IsActiveInHierarchy()) {
            continue;
        }
        if (auto* view = next->GetComponent<engine::ui::ScrollRect>();
            view != nullptr && view->IsActiveAndEnabled() && view->IsVertical()) {
            const Rect rect = next->Transform().WorldRect();
            if (rect.width * rect.height > largestArea) {
                largestArea = rect.width * rect.height;
                largest = view;
            }
        }
        for (size_t i = 0; i < next->ChildCount(); ++i) {
            stack.push_back(&next->Child(i));
        }
    }
    return largest;
}

void KeyboardNavigator::ScrollFocusedView(Key key) {
    engine::ui::ScrollRect* view = FocusedScrollView();
    if (view == nullptr || view->Content() == nullptr) {
        return;
    }
    // Otherwise leftover movement from a drag would carry the view away from the position set
    // here.
    view->StopMovement();
    if (key == Key::Home || key == Key::End) {
        // The normalized position runs from 1 at the top to 0 at the bottom.
        view->SetVerticalNormalizedPosition(key == Key::Home ? 1 : 0);
        return;
    }
    // One view height, less a little so that a line stays in sight across the jump.
    const float viewHeight = view->Viewport().Rect().height;
    const float contentHeight = view->Content()->Rect().height;
    const float travel = contentHeight - viewHeight;
    // Content that fits has nowhere to scroll, and a travel of 0 would be a division by zero
    // below.
    if (travel <= 0) {
        return;
    }
    // The position is a share of the travel, not of the content. A view of 1000 over content of
    // 4000 has a travel of 3000, so the step is 900 / 3000 = 0.3 and PageDown from the top lands
    // on 0.7.
    const float step = viewHeight * 0.9f / travel;
    const float now = view->VerticalNormalizedPosition();
    view->SetVerticalNormalizedPosition(
        std::clamp(now + (key == Key::PageUp ? step : -step), 0.0f, 1.0f));
}

// Moves the view holding the element just far enough to show it whole.
void KeyboardNavigator::ScrollIntoView(Selectable& selectable) {
    SceneObject* object = selectable.Object().Parent();
    for (; object != nullptr; object = object->Parent()) {
        auto* view = object->GetComponent<engine::ui::ScrollRect>();
        if (view == nullptr || !view->IsActiveAndEnabled() || view->Content() == nullptr) {
            continue;
        }
        const Rect element = selectable.Transform().WorldRect();
        const Rect port = view->Viewport().WorldRect();
        Vector2 shift;  // screen pixels the content moves
        if (view->IsVertical()) {
            // World y grows upward. With a port from 100 to 900, an element from 850 to 950 shifts
            // the content by -50 and one from 60 to 160 by +40. The top edge is tested first, so
            // it wins when both stick out.
            if (element.YMax() > port.YMax()) {
                shift.y = port.YMax() - element.YMax();
            } else if (element.y < port.y) {
                shift.y = port.y - element.y;
            }
        }
        // A paging gallery keeps its own sideways position by picture, so it is not shifted here.
        if (view->IsHorizontal() && InParents<widgets::FixedScrollRect>(object) == nullptr) {
            if (element.x < port.x) {
                shift.x = port.x - element.x;
            } else if (element.XMax() > port.XMax()) {
                shift.x = port.XMax() - element.XMax();
            }
        }
        if (shift.x != 0 || shift.y != 0) {
            engine::scene::RectTransform& content = *view->Content();
            const engine::math::Affine2 toWorld = content.Parent() != nullptr
                                                      ? content.Parent()->LocalToWorld()
                                                      : content.LocalToWorld();
            // The anchored position is in the parent's units, so the shift is converted first:
            // under a parent scaled by 2, 40 pixels become 20 units.
            const Vector2 local = toWorld.Inverse().ApplyVector(shift);
            view->StopMovement();
            content.SetAnchoredPosition(content.AnchoredPosition() + local);
        }
        // Only the nearest usable scroll view is adjusted, not the ones around it.
        return;
    }
}

void KeyboardNavigator::PlaceRing() {
    Selectable* focused = _focused.Get();
    SceneObject* ring = _ring.Get();
    if (focused == nullptr || !_isRingShown) {
        if (ring != nullptr) {
            // Hidden rather than destroyed, so the next key can show the same ring again.
            ring->SetActive(false);
        }
        return;
    }
    if (ring == nullptr) {
        ring = &MakeRing();
        _ring = ring;
    }
    // As a child, the ring moves and is clipped with its element. Anchors and offsets are set
    // again after the change of parent, so that it fills the new one exactly.
    if (ring->Parent() != &focused->Object()) {
        ring->SetParent(&focused->Object());
        engine::scene::RectTransform& rect = ring->Transform();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetAnchoredPosition({0, 0});
        rect.SetSizeDelta({0, 0});
    }
    if (focused->Object().ChildCount() == 0 ||
        &focused->Object().Child(focused->Object().ChildCount() - 1) != ring) {
        // The last sibling is drawn over the others. Children added since the last call would
        // cover the ring, hence the check even when the parent is unchanged.
        ring->SetAsLastSibling();
    }
    ring->SetActive(true);
}

}  // namespace app
