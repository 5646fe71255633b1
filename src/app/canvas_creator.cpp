/*
 * Builds a canvas from the scene-set template, checks its root, then gives it this creator's pool
 * and the camera.
 */
#include "app/canvas_creator.h"

#include <stdexcept>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"

namespace app {

widgets::IPool<CanvasForPage>* CanvasCreator::Pool() {
    // Only a pool that was found is cached; after a failed lookup the next call searches again.
    if (_pool == nullptr) {
        _pool = Object().GetComponent<widgets::IPool<CanvasForPage>>();
    }
    return _pool;
}

CanvasForPage& CanvasCreator::Create() {
    if (!canvasTemplate) {
        throw std::logic_error("The canvas creator has no canvas template.");
    }
    engine::scene::SceneObject& root = engine::scene::Instantiate(canvasTemplate);
    auto* canvas = root.GetComponent<CanvasForPage>();
    if (canvas == nullptr || canvas->Canvas() == nullptr) {
        // The tree is already instantiated here, so it is destroyed before the throw to leave no
        // stray object.
        engine::scene::Destroy(root);
        throw std::logic_error(
            "The canvas template has no canvas or no CanvasForPage on its root.");
    }
    canvas->SetPool(Pool());
    canvas->Canvas()->SetWorldCamera(cameraForCanvas.Get());
    return *canvas;
}

}  // namespace app
