#pragma once

#include "effects/particle_layer_drawer.h"
#include "effects/particle_pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/canvas_camera.h"

namespace effects {

// What the scene set-up gives TapEffects::Create.
struct TapEffectsSetup {
    // The tap sound (TapEffects::LoadTapSound); null taps silently.
    engine::audio::AudioClipPtr sound;
    // The particles' picture (the UI pictures' "particle_dot"); null draws squares.
    engine::render::SpritePtr particleSprite;
    // The camera of the page canvases; taps become world points through it.
    engine::scene::ObjectRef<engine::ui::CanvasCamera> camera;
    int startPoolSize = ParticlePool::DefaultStartPoolSize;
    int drawingOrder = ParticleLayerDrawer::DefaultSortingOrder;
};

}  // namespace effects
