#pragma once

#include <vector>

#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/key_event.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace app {

class UIBasePage;

// Keyboard use of the top page (the main stack's last page, or the last popup on its local
// stack; an open dropdown's list while it is open). Keys are those that no text field used
// (EventSystem::KeysThisFrame), each first offered to the top page (OnKeyPressed):
//   Tab, Shift+Tab       the next / previous interactable element in reading order (top to
//                        bottom, then left to right on screen), round at the ends
//   Return, Space        activates it: clicks a button, flips a toggle, opens or closes a
//                        dropdown, gives a text field the typing focus
//   arrows               in a paging gallery Left/Right show the previous / next picture;
//                        elsewhere the nearest element that way (cards side by side in a list)
//   PageUp/PageDown      a view's height up or down the scroll view holding the focus (or the
//   Home/End             page's main one), to its top or bottom
// Escape stays the back key (an open dropdown takes it first). When a page comes on top the
// focus goes to its main action (UIBasePage::MainAction), else its first element. The focus
// ring, an accent outline along the focused element's edges, shows from the first key until the
// next press of the pointer, so touch use never sees it.
class KeyboardNavigator : public engine::scene::Component {
public:
    static constexpr float RingThickness = 6;

    // The one in the scene, or null.
    static KeyboardNavigator* Instance();

    // The page that takes input now, or null.
    static UIBasePage* TopPage();
    // Where keyboard focus moves: the open dropdown list, or the top page's root.
    static engine::scene::SceneObject* Scope();
    // The elements the focus moves through, in reading order.
    static std::vector<engine::ui::Selectable*> FocusOrder(engine::scene::SceneObject& scope);

    engine::ui::Selectable* Focused() const { return _focused.Get(); }
    // As a key would move it: it stays until a key moves it or the top page changes.
    void SetFocused(engine::ui::Selectable* selectable);
    bool IsRingShown() const { return _isRingShown; }
    engine::scene::SceneObject* Ring() const { return _ring.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Focus(engine::ui::Selectable* selectable);
    void FollowScope();
    void HandleKey(const engine::ui::KeyEvent& key);
    void MoveInOrder(int step);
    void Activate();
    void MoveByArrow(engine::ui::Key key);
    bool PageGallery(engine::ui::Key key);
    void ScrollFocusedView(engine::ui::Key key);
    engine::ui::ScrollRect* FocusedScrollView() const;
    void ScrollIntoView(engine::ui::Selectable& selectable);
    void PlaceRing();

    engine::scene::ObjectRef<engine::ui::Selectable> _focused;
    engine::scene::ObjectRef<engine::scene::SceneObject> _scope;
    engine::scene::ObjectRef<engine::scene::SceneObject> _ring;
    bool _isRingShown = false;
    // A key moved the focus since the scope came: it no longer follows the main action.
    bool _isMoved = false;
};

}  // namespace app
