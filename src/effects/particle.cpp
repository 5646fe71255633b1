#include "effects/particle.h"

#include "engine/core/log.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace effects {

void Particle::Awake() {
    _particleSystem = GetComponent<engine::particles::ParticleSystem>();
    if (!_particleSystem) {
        engine::core::Log::Error("Particle on '" + Object().Name() +
                                 "' has no particle system on its object");
        return;
    }
    _stoppedSubscription =
        _particleSystem->OnStopped.SubscribeScoped([this] { OnParticleSystemStopped(); });
}

void Particle::EnableOnPosition(engine::math::Vector3 position) {
    Transform().SetPosition({position.x, position.y});
    Object().SetActive(true);
    if (_particleSystem) {
        _particleSystem->Play();
    }
    // A burst that could not start (no system, or the pool's object hidden) never stops by
    // itself: give the effect back at once rather than lose it from the pool. An empty burst
    // has already stopped and hidden it.
    if (Object().IsActiveSelf() && (!_particleSystem || !_particleSystem->IsPlaying())) {
        OnParticleSystemStopped();
    }
}

void Particle::OnParticleSystemStopped() {
    Object().SetActive(false);
    OnParticleSystemStoppedEvent.Raise(*this);
}

}  // namespace effects
