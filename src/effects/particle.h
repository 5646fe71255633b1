#pragma once

#include "engine/core/event.h"
#include "engine/core/event_subscription.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace effects {

// One pooled tap effect: the particle system on the same object. It is either free (hidden,
// in its pool's queue) or playing (shown); when its system stops it hides itself and says so,
// and the pool queues it again.
class Particle : public engine::scene::Component {
public:
    // Moves the object to the point (x and y: the scene's transforms are flat), shows it and
    // plays the system.
    void EnableOnPosition(engine::math::Vector3 position);

    engine::particles::ParticleSystem* System() const { return _particleSystem.Get(); }

    engine::core::Event<Particle&> OnParticleSystemStoppedEvent;

protected:
    void Awake() override;

private:
    void OnParticleSystemStopped();

    engine::scene::ObjectRef<engine::particles::ParticleSystem> _particleSystem;
    engine::core::EventSubscription _stoppedSubscription;
};

}  // namespace effects
