#pragma once

#include "effects/tap_effects_setup.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/scene_object.h"

namespace effects {

// The scene set-up's one call for taps: an object "TapEffects" that clicks and sparkles on
// every press for the rest of the run. It carries a SoundPlayerOnTap, a ParticlePool of
// TapParticleTemplate effects, an OnTapParticleSetter and a ParticleLayerDrawer. Make it once,
// after the camera, and keep it active.
class TapEffects {
public:
    // The packaged sound (LoadTapSound) and the UI picture "particle_dot", for this camera.
    static TapEffectsSetup PackagedSetup(engine::scene::ObjectRef<engine::ui::CanvasCamera> camera);
    static engine::scene::SceneObject& Create(const TapEffectsSetup& setup,
                                              engine::scene::SceneObject* parent = nullptr);

    // Opens the sound device (a machine without one goes on silently) and loads the packaged
    // "sounds/tap.wav". Null, with an error entry, when the file cannot be loaded.
    static engine::audio::AudioClipPtr LoadTapSound();
};

}  // namespace effects
