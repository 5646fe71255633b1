#pragma once

#include <list>
#include <set>

#include "app/canvas_for_page.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace app {

// The page canvases. Each canvas taken is drawn one above the highest order in use, so the
// page shown last is on top; a freed order below the highest leaves a gap that is not refilled
// (orders 1, 2, 3 in use, 2 freed: the next canvas gets 4). A freed canvas stays active with its
// old order until it is taken again.
class CanvasPool : public engine::scene::Component, public widgets::IPool<CanvasForPage> {
public:
    // Looked up on this object on first use when not set.
    widgets::ICreation<CanvasForPage>* Creator() override;
    void SetCreator(widgets::ICreation<CanvasForPage>* creator) override { _creator = creator; }
    CanvasForPage& GetFree() override;
    void SetFree(CanvasForPage& canvas) override;

    const std::set<int>& SortingOrders() const { return _sortingOrders; }
    size_t FreeCount() const { return _freeCanvases.size(); }

private:
    std::list<engine::scene::ObjectRef<CanvasForPage>> _freeCanvases;
    std::set<int> _sortingOrders;
    widgets::ICreation<CanvasForPage>* _creator = nullptr;
};

}  // namespace app
