#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/key_event.h"

namespace engine::scene {
class SceneObject;
}

namespace engine::ui {
class CanvasGroup;
class Selectable;
}  // namespace engine::ui

namespace app {

class BaseElementsContainer;
class BasePageAnimator;
class PageStack;

// A screen or popup of the app. A page object lives once:
//   1. created: the concrete page takes its elements container from its class's pool and calls
//      InitializeProperties with it;
//   2. in a stack: OnPageStackEnter, CurrentPageShow starts the show animation; it takes input
//      while it is the last page (OnPageInStackOrderChange);
//   3. left the stack: OnPageStackExit, no input;
//   4. disposed: at once when no animation plays, else when its hide animation ends; Dispose
//      gives the container back to its pool. The object is not used again.
// Pages are created with std::make_shared; a page that leaves its stack while animating keeps a
// reference to itself until it is disposed. An info entry is logged on entering and leaving.
class UIBasePage : public std::enable_shared_from_this<UIBasePage> {
public:
    explicit UIBasePage(PageStack& mainPageStack);
    virtual ~UIBasePage();
    UIBasePage(const UIBasePage&) = delete;
    UIBasePage& operator=(const UIBasePage&) = delete;

    engine::core::Event<> OnDispose;

    bool IsHideByEscape() const { return _isHideByEscape; }
    bool IsShowInterAdAfterHide() const { return _isShowInterAdAfterHide; }
    BasePageAnimator* Animator() const { return _animator.Get(); }
    bool IsInStack() const { return _isInStack; }
    bool IsDisposed() const { return _isDisposed; }
    // A weak handle to this page as T (a null handle when it is not a T). A step that waits
    // (an await, a callback) takes it first and afterwards goes on only while it tests true:
    // pages are shared, and the last reference may be dropped meanwhile. Whether the page is
    // still shown is a separate question, IsDisposed().
    template <typename T>
    engine::core::ObjectRef<T> Weak() {
        return _lifetime.Weak(dynamic_cast<T*>(this));
    }
    // The hit-test switch of the page's canvas group: whether its elements receive input.
    bool IsTakingInput() const;
    // The stack the page is shown on (for a popup, the local stack of the page under it).
    PageStack& MainStack() const { return *_mainPageStack; }

    // Takes the canvas group, the animator and the two flags from the container and subscribes
    // DisposeIfOutOfStack to the animator's OnHideAnimationEnd.
    void InitializeProperties(BaseElementsContainer& container);
    void DisposeIfOutOfStack();

    virtual void PlayShowAnimation();
    virtual void PlayHideAnimation();
    virtual void CurrentPageShow(UIBasePage* previousPage) = 0;
    virtual void CurrentPageHide(UIBasePage* previousPage) = 0;
    virtual void OnPageStackEnter();
    virtual void OnPageInStackOrderChange(bool isLast);
    virtual void OnPageStackExit();
    // Hides the page through its stack when IsHideByEscape; errors are logged and reported,
    // never thrown (an empty stack's error is wrapped with the page's class name).
    virtual void OnEscape();
    // The root of the page's elements (its container's object), or null.
    engine::scene::SceneObject* RootObject() const;
    // What keyboard focus starts on when the page comes on top; null: its first element.
    virtual engine::ui::Selectable* MainAction() const { return nullptr; }
    // A key that the keyboard navigation offers the top page before acting on it itself;
    // true when the page used it.
    virtual bool OnKeyPressed(const engine::ui::KeyEvent& key) {
        (void)key;
        return false;
    }
    // Raises OnDispose once; later calls do nothing. Concrete pages extend it (return the
    // container, drop their subscriptions) and return early when IsDisposed() already held.
    virtual void Dispose();

    // The page's class name without namespaces ("MainMenuPage").
    std::string TypeName() const;

    // Drops the pages that left a stack and wait for their hide animation, without telling
    // them (a fresh engine in tests, teardown).
    static void ForgetPagesAwaitingDisposal();

protected:
    void SetIsTakingInput(bool isTakingInput);

private:
    PageStack* _mainPageStack;
    engine::scene::ObjectRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::scene::ObjectRef<BasePageAnimator> _animator;
    bool _isHideByEscape = true;
    bool _isShowInterAdAfterHide = true;
    bool _isInStack = false;
    bool _isDisposed = false;
    // Last: a page destroyed undisposed is missing to its handles (the animator's handler among
    // them) before anything else of it is destroyed.
    engine::core::Lifetime _lifetime;
};

}  // namespace app
