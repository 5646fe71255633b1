#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/ui_renderer.h"

namespace effects {

// Draws the particle systems between the UI's canvases while it is enabled: the UI begins,
// draws and presents each frame in one step, so particles get a drawer at sortingOrder (after
// the canvases of lower or equal order) instead of the particle renderer's own render-phase
// hook. Particles live in the camera's world and are drawn where the camera sees them.
class ParticleLayerDrawer : public engine::scene::Component {
public:
    // Above the pages and the banner strip, below full-screen ads: frozen effects must not
    // show over an ad that stopped time.
    static constexpr int DefaultSortingOrder = 29999;

    // The fields are read when the component is enabled, which AddComponent does at once.
    explicit ParticleLayerDrawer(engine::scene::ObjectRef<engine::ui::CanvasCamera> camera = {},
                                 int sortingOrder = DefaultSortingOrder);

    // ---- set by templates (read when the component is enabled) ----
    engine::scene::ObjectRef<engine::ui::CanvasCamera> camera;
    int sortingOrder;

    bool IsDrawing() const { return _drawer != 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ui::DrawerId _drawer = 0;
};

}  // namespace effects
