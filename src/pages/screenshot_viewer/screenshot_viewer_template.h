#pragma once

#include "engine/scene/scene_object.h"

namespace pages::screenshot_viewer {

// The viewer's container: an opaque backdrop over the whole window; inside the safe area above
// the banner strip the picture's view "ViewerViewport" (its picture "ViewerPicture"), the
// spinner "ViewerLoadingElement", the "ViewerCloseButton" at the top right and the dots row
// "ViewerDots" (dots "ViewerDot_0", …) at the bottom.
struct ScreenshotViewerTemplate {
    static engine::scene::SceneObject& Build(engine::scene::SceneObject* parent);
};

}  // namespace pages::screenshot_viewer
