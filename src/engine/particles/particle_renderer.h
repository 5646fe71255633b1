#pragma once

#include <functional>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_ref.h"

namespace engine::render {
class Renderer;
}
namespace engine::scene {
class SceneObject;
}

namespace engine::particles {

class ParticleSystem;

// Draws the particles of every enabled ParticleSystem onto the active renderer, in the order the
// systems were enabled, as sprites (or squares) turned to screen pixels through WorldToScreen.
// Without a mapping world space is taken as screen space, which is what a system under a root
// canvas has (a root canvas's world space is the screen's pixels). Effects placed in a camera's
// world (a tap turned into a world point by the camera) set the camera's world-to-screen here.
//
// When to draw: with SetAutomatic(true) (the default) it draws in the frame loop's render phase,
// after the handlers already there, if the renderer is still inside its frame then. A UI that
// begins, draws and presents the frame in one step leaves no such moment: switch automatic
// drawing off and call DrawAll from a drawer of the UI renderer at the sorting order to draw
// above, e.g.
//   ParticleRenderer::Instance().SetAutomatic(false);
//   ui::UIRenderer::Instance().AddDrawer(order, [](render::Renderer& target) {
//       particles::ParticleRenderer::Instance().DrawAll(target);
//   });
class ParticleRenderer {
public:
    using WorldToScreenMapping =
        std::function<math::Vector2(const scene::SceneObject& object, math::Vector2 world)>;

    static ParticleRenderer& Instance();

    void SetWorldToScreen(WorldToScreenMapping mapping);
    math::Vector2 WorldToScreen(const scene::SceneObject& object, math::Vector2 world) const;

    // Draws every registered system that has particles; nothing when no frame is open.
    void DrawAll(render::Renderer& renderer) const;
    void Draw(const ParticleSystem& system, render::Renderer& renderer) const;
    // Switches the render-phase hook off (a host that calls DrawAll itself) or back on.
    void SetAutomatic(bool isAutomatic);

    size_t SystemCount() const { return _systems.size(); }

private:
    friend class ParticleSystem;

    ParticleRenderer() = default;
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    void EnsureInstalled();

    std::vector<scene::ObjectRef<ParticleSystem>> _systems;
    WorldToScreenMapping _worldToScreen;
    scene::PhaseHandlerId _phaseHandler = 0;
    bool _isAutomatic = true;
};

}  // namespace engine::particles
