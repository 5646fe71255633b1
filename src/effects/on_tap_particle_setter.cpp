/*
 * Checks for a new pointer press on each update and plays a pooled particle at the matching world
 * position.
 */
#include "effects/on_tap_particle_setter.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/math/vector3.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

namespace effects {

void OnTapParticleSetter::Update() {
    const engine::ui::EventSystem& input = engine::ui::EventSystem::Instance();
    // A press while the time scale is 0 is dropped, not kept for later.
    if (!input.IsPrimaryPointerDownThisFrame() ||
        engine::core::Clock::Instance().TimeScale() == 0) {
        return;
    }
    if (!camera || !particlePool) {
        // Once, not on every tap: the set-up is wrong for the whole run.
        if (!_isMissingReported) {
            _isMissingReported = true;
            engine::core::Log::Error("OnTapParticleSetter on '" + Object().Name() +
                                     "' has no camera or no particle pool");
        }
        return;
    }
    const engine::math::Vector2 screen = input.PrimaryPointerPosition();
    const engine::math::Vector3 point = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // With a near plane at 0.3, a point at (2, 1, -10) becomes (2, 1, -9.7). EnableOnPosition uses
    // x and y alone, so the depth does not move the effect.
    const engine::math::Vector3 position =
        point + engine::math::Vector3{0, 0, 1} * camera->NearClipPlane();
    particlePool->GetFreeParticle().EnableOnPosition(position);
}

}  // namespace effects
