#pragma once

#include <vector>

#include "app/pooled_elements_container.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "widgets/zoomable_picture.h"

namespace pages::screenshot_viewer {

// The viewer's scene holder: the zoomable picture over a black backdrop, a spinner for a
// picture that is still on its way, the close button and a row of page dots. Its template puts
// it on the root after the elements.
class ScreenshotViewerElementsContainer
    : public app::PooledElementsContainer<ScreenshotViewerElementsContainer> {
public:
    struct Elements {
        widgets::ZoomablePicture* picture = nullptr;
        engine::scene::SceneObject* loadingElement = nullptr;
        engine::ui::Button* closeButton = nullptr;
        // The row the dots are made in, one per picture.
        engine::scene::SceneObject* dots = nullptr;
    };

    explicit ScreenshotViewerElementsContainer(Elements elements);

    widgets::ZoomablePicture& Picture() const { return *_picture; }
    engine::scene::SceneObject& LoadingElement() const { return *_loadingElement; }
    engine::ui::Button& CloseButton() const { return *_closeButton; }
    const std::vector<engine::ui::Image*>& Dots() const { return _dots; }

    // One dot per picture, the shown one lit (the dots are remade when the count changes).
    void SetDots(int count, int shown);

    // Base reset; the close button and the swipe lose their listeners, the picture is let go
    // (its texture with it) and the dots are removed.
    void ToBaseState() override;

private:
    engine::scene::ObjectRef<widgets::ZoomablePicture> _picture;
    engine::scene::ObjectRef<engine::scene::SceneObject> _loadingElement;
    engine::scene::ObjectRef<engine::ui::Button> _closeButton;
    engine::scene::ObjectRef<engine::scene::SceneObject> _dotsRow;
    std::vector<engine::ui::Image*> _dots;
};

}  // namespace pages::screenshot_viewer
