#pragma once

#include "app/canvas_for_page.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "widgets/i_creation.h"
#include "widgets/i_pool.h"

namespace engine::ui {
class CanvasCamera;
}

namespace app {

// Makes page canvases from a template whose root carries a canvas and a CanvasForPage; each new
// canvas returns to this creator's pool and is rendered by cameraForCanvas.
class CanvasCreator : public engine::scene::Component, public widgets::ICreation<CanvasForPage> {
public:
    // Scene-set.
    engine::scene::Template canvasTemplate;
    engine::scene::ObjectRef<engine::ui::CanvasCamera> cameraForCanvas;

    // Looked up on this object on first use when not set.
    widgets::IPool<CanvasForPage>* Pool() override;
    void SetPool(widgets::IPool<CanvasForPage>* pool) override { _pool = pool; }
    // std::logic_error when the template is empty or its root has no CanvasForPage.
    CanvasForPage& Create() override;

private:
    widgets::IPool<CanvasForPage>* _pool = nullptr;
};

}  // namespace app
