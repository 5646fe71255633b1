/*
 * Polls the pointer once per frame and answers a new press with a sound and a particle burst, each
 * of which can be absent without stopping the other.
 */
#include "tools/engine_gallery/tap_effect.h"

#include "engine/core/clock.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

namespace tools::engine_gallery {

void TapEffect::Update() {
    engine::ui::EventSystem& input = engine::ui::EventSystem::Instance();
    if (!input.IsPrimaryPointerDownThisFrame() ||
        engine::core::Clock::Instance().TimeScale() == 0) {
        return;
    }
    if (isSoundOn && tapSound) {
        _source.PlayOneShot(tapSound);
    }
    // The system is moved before it plays so that the burst starts under the pointer; bursts
    // counts only presses that had a system to play.
    if (particles) {
        particles->Transform().SetPosition(input.PrimaryPointerPosition());
        particles->Play();
        ++bursts;
    }
}

}  // namespace tools::engine_gallery
