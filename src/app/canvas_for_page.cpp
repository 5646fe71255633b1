/*
 * Looks up the canvas beside it in Awake and hands itself back to whichever pool SetPool gave it.
 */
#include "app/canvas_for_page.h"

#include <stdexcept>

#include "engine/ui/canvas.h"

namespace app {

void CanvasForPage::Awake() {
    _canvas = Object().GetComponent<engine::ui::Canvas>();
}

void CanvasForPage::SetFree() {
    if (_pool == nullptr) {
        throw std::logic_error("A page canvas without a pool cannot be set free.");
    }
    _pool->SetFree(*this);
}

}  // namespace app
