/*
 * Builds the factory for one tap burst. Make only stores the sprite; the object, its particle
 * system and its Particle are created each time the returned function is called.
 */
#include "effects/tap_particle_template.h"

#include <algorithm>
#include <utility>

#include "effects/particle.h"
#include "engine/math/color.h"
#include "engine/particles/particle_system.h"
#include "engine/render/screen.h"

namespace effects {

engine::scene::Template TapParticleTemplate::Make(engine::render::SpritePtr sprite) {
    return [sprite = std::move(sprite)](
               engine::scene::SceneObject* parent) -> engine::scene::SceneObject& {
        auto& object = engine::scene::SceneObject::Create("TapParticle", parent);
        object.Transform().SetSizeDelta({0, 0});
        auto& system = object.AddComponent<engine::particles::ParticleSystem>();
        // Read per effect, so one made after the screen changed size gets the new scale while
        // older ones keep theirs.
        const float width = static_cast<float>(engine::render::Screen::Instance().Width());
        // Width 1080 gives 2, so speeds run from 220 to 520; widths of 270 and below stay at 0.5.
        const float scale = std::max(0.5f, width / ReferenceScreenWidth);
        system.burstCount = 14;
        system.lifetime = 0.5f;
        system.startSpeedMin = 110 * scale;
        system.startSpeedMax = 260 * scale;
        system.startSize = 26 * scale;
        system.endSizeFactor = 0.4f;
        // Gravity scales with speed and lifetime does not, so the burst keeps its shape at each
        // size.
        system.gravity = {0, -450 * scale};
        system.startColor = engine::math::Color{0.55f, 0.72f, 1.0f, 1};
        system.endColor = engine::math::Color{0.24f, 0.48f, 1.0f, 0};
        system.sprite = sprite;
        object.AddComponent<Particle>();
        return object;
    };
}

}  // namespace effects
