/*
 * Links a page's container to its canvas and animator. Awake looks up the sibling components once,
 * SetCanvas moves the container between canvases, and ToBaseState detaches it for reuse.
 */
#include "app/base_elements_container.h"

#include "app/base_page_animator.h"
#include "app/canvas_for_page.h"
#include "engine/ui/canvas_group.h"

namespace app {

void BaseElementsContainer::Awake() {
    _canvasGroup = Object().GetComponent<engine::ui::CanvasGroup>();
    _animator = Object().GetComponent<BasePageAnimator>();
    if (BasePageAnimator* animator = _animator.Get()) {
        animator->Initialize();
    }
}

void BaseElementsContainer::SetCanvas(CanvasForPage* canvas) {
    _canvas = canvas;
    // Reparenting keeps the local placement, which is what a page's slide is measured in.
    Object().SetParent(canvas != nullptr ? &canvas->Object() : nullptr);
}

void BaseElementsContainer::ToBaseState() {
    if (BasePageAnimator* animator = _animator.Get()) {
        animator->ToBaseState();
    }
    if (CanvasForPage* canvas = _canvas.Get()) {
        // Freed before SetCanvas(nullptr) drops the container's reference to it; in the other
        // order the canvas would never be released here.
        canvas->SetFree();
    }
    SetCanvas(nullptr);
}

}  // namespace app
