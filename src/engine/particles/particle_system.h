#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine::render {
class Renderer;
}

namespace engine::particles {

// A small burst effect: Play() throws burstCount particles out of the object's world position in
// random directions; they fall with gravity, shrink and fade, and die after their lifetime.
// When the last one dies the system stops and raises OnStopped (its stop action calls back).
// Particles live in world space (moving the object does not drag them along) and age on scaled
// time, so a time scale of 0 freezes them. ParticleRenderer draws them with `sprite`.
class ParticleSystem : public scene::Component {
public:
    // A live particle, in world space (interface units of the canvas it is under).
    struct ParticleState {
        math::Vector2 position;
        math::Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0;  // at birth
    };

    // ---- set by templates ----
    int burstCount = 14;
    float lifetime = 0.55f;     // seconds; each particle lives 70–100 % of it
    float startSpeedMin = 220;  // units per second
    float startSpeedMax = 520;
    float startSize = 26;         // units, before the random 60–100 % each particle gets
    float endSizeFactor = 0.25f;  // the size at death, as a fraction of the size at birth
    math::Color startColor = math::Color::White();
    math::Color endColor{1, 1, 1, 0};
    math::Vector2 gravity{0, -900};  // units per second², y up
    render::SpritePtr sprite;        // null draws squares of startColor

    // Emits a burst now (another burst adds to a running one). Does nothing while the component
    // is not active and enabled.
    void Play();
    // Ends every particle at once and, when it was playing, raises OnStopped.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    const std::vector<ParticleState>& Particles() const { return _particles; }
    // The colour and size of a particle now.
    math::Color ColorOf(const ParticleState& particle) const;
    float SizeOf(const ParticleState& particle) const;

    // Seeds this system's generator (tests make bursts repeatable).
    void SetSeed(uint32_t seed) { _random.Seed(seed); }

    // Raised when the last particle died after a Play, or by Stop.
    core::Event<> OnStopped;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Advance(float deltaSeconds);
    void FinishIfEmpty();

    std::vector<ParticleState> _particles;
    bool _isPlaying = false;
    core::Random _random;
};

}  // namespace engine::particles
