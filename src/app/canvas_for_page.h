#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "widgets/i_pool.h"

namespace engine::ui {
class Canvas;
}

namespace app {

// A page's canvas: sits on an object that carries a canvas; its creator gives it the pool.
class CanvasForPage : public engine::scene::Component {
public:
    widgets::IPool<CanvasForPage>* Pool() const { return _pool; }
    void SetPool(widgets::IPool<CanvasForPage>* pool) { _pool = pool; }
    engine::ui::Canvas* Canvas() const { return _canvas.Get(); }

    void SetFree();

protected:
    void Awake() override;

private:
    widgets::IPool<CanvasForPage>* _pool = nullptr;
    engine::scene::ObjectRef<engine::ui::Canvas> _canvas;
};

}  // namespace app
