/*
 * Puts together the one object that answers taps with a sound and particles. PackagedSetup gathers
 * the packaged sound and picture around a camera, and Create spreads that setup over four
 * components on a single object. The setter finds its effects through the pool made just before
 * it.
 */
#include "effects/tap_effects.h"

#include <string>
#include <utility>

#include "effects/on_tap_particle_setter.h"
#include "effects/particle_layer_drawer.h"
#include "effects/particle_pool.h"
#include "effects/sound_player_on_tap.h"
#include "effects/tap_particle_template.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/storage/app_folders.h"
#include "widgets/ui_sprites.h"

namespace effects {

engine::scene::SceneObject& TapEffects::Create(const TapEffectsSetup& setup,
                                               engine::scene::SceneObject* parent) {
    auto& object = engine::scene::SceneObject::Create("TapEffects", parent);
    object.Transform().SetSizeDelta({0, 0});
    object.AddComponent<SoundPlayerOnTap>().sound = setup.sound;
    auto& pool = object.AddComponent<ParticlePool>(TapParticleTemplate::Make(setup.particleSprite),
                                                   setup.startPoolSize);
    auto& setter = object.AddComponent<OnTapParticleSetter>();
    setter.camera = setup.camera;
    setter.particlePool = &pool;
    object.AddComponent<ParticleLayerDrawer>(setup.camera, setup.drawingOrder);
    return object;
}

TapEffectsSetup TapEffects::PackagedSetup(
    engine::scene::ObjectRef<engine::ui::CanvasCamera> camera) {
    // Pool size and drawing order are not touched here and keep the defaults of the struct.
    TapEffectsSetup setup;
    setup.sound = LoadTapSound();
    setup.particleSprite = widgets::UiSprites::Get("particle_dot");
    setup.camera = std::move(camera);
    return setup;
}

engine::audio::AudioClipPtr TapEffects::LoadTapSound() {
    // Must come before the load: a clip loaded while no device is open holds no samples and stays
    // silent even if a device opens later.
    engine::audio::AudioSystem::Instance().Open();
    const auto path =
        platform::storage::AppFolders::Instance().AssetsFolder() / "sounds" / "tap.wav";
    std::string error;
    engine::audio::AudioClipPtr clip = engine::audio::AudioClip::Load(path, &error);
    // A missing sound is only logged; the null clip goes into the setup and taps are silent.
    if (!clip) {
        engine::core::Log::Error("No tap sound: " + error);
    }
    return clip;
}

}  // namespace effects
