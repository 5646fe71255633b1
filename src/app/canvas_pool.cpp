/*
 * Reuses the canvas freed longest ago before asking the creator for a new one, and gives each
 * canvas it hands out the next sorting order.
 */
#include "app/canvas_pool.h"

#include <stdexcept>

#include "engine/ui/canvas.h"

namespace app {

widgets::ICreation<CanvasForPage>* CanvasPool::Creator() {
    if (_creator == nullptr) {
        _creator = Object().GetComponent<widgets::ICreation<CanvasForPage>>();
    }
    return _creator;
}

CanvasForPage& CanvasPool::GetFree() {
    CanvasForPage* canvas = nullptr;
    // References that come back null are dropped for good, so the loop ends with a live canvas or
    // an empty list.
    while (canvas == nullptr && !_freeCanvases.empty()) {
        canvas = _freeCanvases.front().Get();
        _freeCanvases.pop_front();
    }
    if (canvas == nullptr) {
        widgets::ICreation<CanvasForPage>* creator = Creator();
        if (creator == nullptr) {
            throw std::logic_error("The canvas pool has no creator on its object.");
        }
        canvas = &creator->Create();
    }
    int order = (_sortingOrders.empty() ? 0 : *_sortingOrders.rbegin()) + 1;
    if (engine::ui::Canvas* drawn = canvas->Canvas()) {
        drawn->SetSortingOrder(order);
    }
    _sortingOrders.insert(order);
    return *canvas;
}

void CanvasPool::SetFree(CanvasForPage& canvas) {
    _freeCanvases.push_back(&canvas);
    if (engine::ui::Canvas* drawn = canvas.Canvas()) {
        // Read from the canvas, which must still hold the order GetFree gave it.
        _sortingOrders.erase(drawn->SortingOrder());
    }
}

}  // namespace app
