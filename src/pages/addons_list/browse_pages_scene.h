#pragma once

#include "app/canvas_pool.h"

namespace pages::addons_list {

// The scene's part for browsing and downloading: one object with a pool and a creator for each
// of the addons list, addon page, open-mod page, message box and dialogue box, and the main
// menu's addons button connected to the addons list (it opens the list with the whole store).
// It also makes the scene's NativeContainersPool (the native ad places of the list and of the
// description) unless the scene has one.
class BrowsePagesScene {
public:
    // Call once per scene, with the scene's page canvas pool.
    static void Build(app::CanvasPool& canvasPool);
};

}  // namespace pages::addons_list
