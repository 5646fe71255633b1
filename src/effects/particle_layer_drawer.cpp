/*
 * Moves particle drawing into the UI's drawing order while the component is enabled. OnEnable
 * turns off the shared particle renderer's automatic drawing, gives it a projection and registers
 * a drawer; OnDisable removes the drawer and the projection and turns automatic drawing on again.
 */
#include "effects/particle_layer_drawer.h"

#include <utility>

#include "engine/math/vector3.h"
#include "engine/particles/particle_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace effects {

namespace particles = engine::particles;

ParticleLayerDrawer::ParticleLayerDrawer(engine::scene::ObjectRef<engine::ui::CanvasCamera> camera,
                                         int sortingOrder)
    : camera(std::move(camera)), sortingOrder(sortingOrder) {}

void ParticleLayerDrawer::OnEnable() {
    particles::ParticleRenderer& renderer = particles::ParticleRenderer::Instance();
    renderer.SetAutomatic(false);
    // The closure holds its own copy of the reference, not `this`, so a camera assigned later
    // takes effect at the next enable.
    engine::scene::ObjectRef<engine::ui::CanvasCamera> view = camera;
    renderer.SetWorldToScreen(
        [view](const engine::scene::SceneObject&, engine::math::Vector2 world) {
            // Without a camera, world coordinates are used as screen coordinates unchanged.
            if (!view) {
                return world;
            }
            return view->WorldToScreenPoint(engine::math::Vector3(world, 0)).XY();
        });
    _drawer = engine::ui::UIRenderer::Instance().AddDrawer(
        sortingOrder, [](engine::render::Renderer& target) {
            particles::ParticleRenderer::Instance().DrawAll(target);
        });
}

void ParticleLayerDrawer::OnDisable() {
    engine::ui::UIRenderer::Instance().RemoveDrawer(_drawer);
    // IsDrawing reads 0 as having no drawer.
    _drawer = 0;
    particles::ParticleRenderer& renderer = particles::ParticleRenderer::Instance();
    renderer.SetWorldToScreen(nullptr);
    renderer.SetAutomatic(true);
}

}  // namespace effects
