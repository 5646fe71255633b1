#pragma once

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace effects {

// The template of one tap effect: an object with a particle system (a small burst of soft
// dots in the accent colour) and a Particle. The burst is sized for the screen it is made on,
// in pixels of a camera whose world is the screen (the default CanvasCamera).
class TapParticleTemplate {
public:
    // The width the burst's pixel sizes are drawn for; wider screens scale them up.
    static constexpr float ReferenceScreenWidth = 540;

    // A null sprite draws square particles.
    static engine::scene::Template Make(engine::render::SpritePtr sprite);
};

}  // namespace effects
