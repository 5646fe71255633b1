#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace engine::ui {
class CanvasGroup;
}

namespace app {

class BasePageAnimator;
class CanvasForPage;

// The scene holder of a page: the root of a container template, carrying a canvas group and a
// page animator beside this component. A template adds the canvas group and the animator before
// the container, so that the creation hook finds them; it leaves the container inactive at its
// show-start position (Animator()->Initialize()).
//
// While in use a container sits on a canvas of its own (SetCanvas); free, it has no parent.
class BaseElementsContainer : public engine::scene::Component {
public:
    // Scene-set; copied into the page's IsHideByEscape / IsShowInterAdAfterHide.
    bool isHideByEscape = true;
    bool isShowInterAdAfterHide = true;

    bool IsHideByEscape() const { return isHideByEscape; }
    bool IsShowInterAdAfterHide() const { return isShowInterAdAfterHide; }

    CanvasForPage* Canvas() const { return _canvas.Get(); }
    // Moves the container's object under the canvas's object (keeping its local placement), or
    // out of any parent for null.
    void SetCanvas(CanvasForPage* canvas);
    BasePageAnimator* Animator() const { return _animator.Get(); }
    engine::ui::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }

    // Drops the animator's subscribers, frees the canvas and leaves it. Concrete containers
    // reset their own elements after calling this first.
    virtual void ToBaseState();
    // ToBaseState, then back to the pool.
    virtual void SetFree() = 0;

protected:
    void Awake() override;

private:
    engine::scene::ObjectRef<CanvasForPage> _canvas;
    engine::scene::ObjectRef<BasePageAnimator> _animator;
    engine::scene::ObjectRef<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace app
