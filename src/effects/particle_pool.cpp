/*
 * Hands out particles from a queue that holds the free ones. GetFreeParticle takes the front one,
 * and its stop event brings it back through PushToQueuePool. When the queue is empty one more
 * instance is made, so startPoolSize is a starting stock and not a limit.
 */
#include "effects/particle_pool.h"

#include <stdexcept>
#include <utility>

namespace effects {

ParticlePool::ParticlePool(engine::scene::Template particleTemplate, int startPoolSize)
    : particleTemplate(std::move(particleTemplate)), startPoolSize(startPoolSize) {}

void ParticlePool::Awake() {
    for (int i = 0; i < startPoolSize; ++i) {
        InstantiateAndPush();
    }
}

Particle& ParticlePool::GetFreeParticle() {
    // Effects destroyed from outside drop out of the queue instead of being handed out.
    while (!_pool.empty() && !_pool.front()) {
        _pool.pop_front();
    }
    if (_pool.empty()) {
        // Either queues a new particle, so that front() below is valid, or throws and hands out
        // nothing.
        InstantiateAndPush();
    }
    Particle& particle = *_pool.front();
    _pool.pop_front();
    return particle;
}

void ParticlePool::InstantiateAndPush() {
    if (!particleTemplate) {
        throw std::logic_error("The particle pool on '" + Object().Name() +
                               "' has no particle template.");
    }
    engine::scene::SceneObject& root = engine::scene::Instantiate(particleTemplate, &Object());
    auto* particle = root.GetComponent<Particle>();
    if (particle == nullptr) {
        // The instance already hangs under the pool's object, so it is removed before the throw;
        // otherwise each failed attempt would leave one behind.
        engine::scene::Destroy(root);
        throw std::logic_error("The particle template of the pool on '" + Object().Name() +
                               "' has no Particle on its root.");
    }
    ++_particleCount;
    // Captured in place of `this`, so a stop reported after the pool is gone is ignored.
    engine::scene::ObjectRef<ParticlePool> pool = this;
    particle->OnParticleSystemStoppedEvent.Subscribe([pool](Particle& stopped) {
        if (pool) {
            pool->PushToQueuePool(stopped);
        }
    });
    PushToQueuePool(*particle);
}

void ParticlePool::PushToQueuePool(Particle& particle) {
    // Matters for a new instance, which comes straight from the template; a stopped particle has
    // already hidden itself.
    particle.Object().SetActive(false);
    // A second stop report of a free effect must not queue it twice (two taps would share it).
    for (const auto& queued : _pool) {
        if (queued.Get() == &particle) {
            return;
        }
    }
    _pool.emplace_back(&particle);
}

}  // namespace effects
