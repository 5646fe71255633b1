/*
 * Draws the particles of registered systems as screen-space quads, holding the systems through
 * weak references in registration order. Register also hooks DrawAll into the frame loop's render
 * phase, unless automatic drawing is off; then the host must call DrawAll itself while the
 * renderer is in a frame. Draw maps each particle through WorldToScreen and takes its current size
 * and colour from its system.
 */
#include "engine/particles/particle_renderer.h"

#include <algorithm>

#include "engine/core/service_slots.h"
#include "engine/particles/particle_system.h"
#include "engine/render/quad.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

namespace engine::particles {

ParticleRenderer& ParticleRenderer::Instance() {
    // The constructor is private, so std::make_unique could not call it.
    return core::ServiceSlots::Engine().Get<ParticleRenderer>(
        [] { return std::unique_ptr<ParticleRenderer>(new ParticleRenderer()); });
}

void ParticleRenderer::SetWorldToScreen(WorldToScreenMapping mapping) {
    _worldToScreen = std::move(mapping);
}

math::Vector2 ParticleRenderer::WorldToScreen(const scene::SceneObject& object,
                                              math::Vector2 world) const {
    return _worldToScreen ? _worldToScreen(object, world) : world;
}

void ParticleRenderer::Register(ParticleSystem& system) {
    // Dead entries go first: a new system may get the address of a destroyed one, and a stale
    // entry could then pass for it in the check below.
    std::erase_if(_systems, [](const auto& entry) { return !entry.IsAlive(); });
    auto same = [&](const auto& entry) { return entry.RawPointer() == &system; };
    if (std::none_of(_systems.begin(), _systems.end(), same)) {
        _systems.push_back(system.Weak<ParticleSystem>());
    }
    EnsureInstalled();
}

void ParticleRenderer::Unregister(ParticleSystem& system) {
    std::erase_if(_systems, [&](const auto& entry) {
        return entry.RawPointer() == &system || !entry.IsAlive();
    });
}

void ParticleRenderer::SetAutomatic(bool isAutomatic) {
    _isAutomatic = isAutomatic;
    if (!isAutomatic && _phaseHandler != 0) {
        scene::FrameLoop::Instance().RemovePhaseHandler(_phaseHandler);
        _phaseHandler = 0;
    }
    // With no systems yet, the next Register installs the hook.
    if (isAutomatic && !_systems.empty()) {
        EnsureInstalled();
    }
}

void ParticleRenderer::EnsureInstalled() {
    scene::FrameLoop& loop = scene::FrameLoop::Instance();
    // The loop is asked as well, because a stored id alone does not prove that the handler is
    // still installed.
    if (!_isAutomatic || (_phaseHandler != 0 && loop.HasPhaseHandler(_phaseHandler))) {
        return;
    }
    _phaseHandler = loop.AddPhaseHandler(scene::FramePhase::Render, [this] {
        if (render::Renderer* renderer = render::Renderer::Active()) {
            DrawAll(*renderer);
        }
    });
}

void ParticleRenderer::DrawAll(render::Renderer& renderer) const {
    if (!renderer.IsInFrame()) {
        return;
    }
    for (const auto& entry : _systems) {
        if (const ParticleSystem* system = entry.Get()) {
            Draw(*system, renderer);
        }
    }
}

// Each particle is a square centred on its position; its size is measured in world units and
// carried to the screen by mapping both corners, so a scaled canvas draws it scaled.
void ParticleRenderer::Draw(const ParticleSystem& system, render::Renderer& renderer) const {
    const scene::SceneObject& object = system.Object();
    for (const ParticleSystem::ParticleState& particle : system.Particles()) {
        // Unmapped, a size of 20 at (100, 50) gives corners (90, 40) and (110, 60); a mapping that
        // doubles coordinates gives (180, 80) and (220, 120), a quad 40 wide.
        float half = system.SizeOf(particle) * 0.5f;
        math::Vector2 min = WorldToScreen(object, particle.position - math::Vector2{half, half});
        math::Vector2 max = WorldToScreen(object, particle.position + math::Vector2{half, half});
        math::Rect rect = math::Rect::FromMinMax(min, max);
        math::Color color = system.ColorOf(particle);
        renderer.DrawQuad(system.sprite.get(), rect, color);
    }
}

}  // namespace engine::particles
