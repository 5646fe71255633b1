#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace engine::particles {
class ParticleSystem;
}

namespace tools::engine_gallery {

// Bursts its particle system and plays the tap sound wherever the pointer goes down, unless
// time stands still. The system's object sits under the root canvas, whose world space is the
// screen's pixels, so the pointer's position is the burst's world position.
class TapEffect : public engine::scene::Component {
public:
    engine::scene::ObjectRef<engine::particles::ParticleSystem> particles;
    engine::audio::AudioClipPtr tapSound;
    bool isSoundOn = true;
    int bursts = 0;

protected:
    void Update() override;

private:
    engine::audio::AudioSource _source;
};

}  // namespace tools::engine_gallery
