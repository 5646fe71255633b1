#pragma once

#include <cstddef>
#include <deque>

#include "effects/particle.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"

namespace effects {

// The tap effects, made up front and reused: startPoolSize of them when the pool is created,
// one more only when a tap finds every effect busy. The pool never shrinks. Effects are
// children of the pool's object, which must stay active. Free effects wait in a first-in
// first-out queue, so the one that stopped longest ago plays next.
class ParticlePool : public engine::scene::Component {
public:
    static constexpr int DefaultStartPoolSize = 5;

    // The template and size are needed when the pool is created, so they come with it.
    explicit ParticlePool(engine::scene::Template particleTemplate,
                          int startPoolSize = DefaultStartPoolSize);

    // ---- set by templates ----
    // Builds one effect: a root with a particle system and a Particle.
    engine::scene::Template particleTemplate;
    int startPoolSize;

    // The first free effect, made first when none is free. std::logic_error when the template
    // makes no Particle (the template's mistake).
    Particle& GetFreeParticle();

    size_t FreeCount() const { return _pool.size(); }
    // Every effect this pool made, free or playing.
    size_t ParticleCount() const { return _particleCount; }

protected:
    void Awake() override;

private:
    void InstantiateAndPush();
    void PushToQueuePool(Particle& particle);

    std::deque<engine::scene::ObjectRef<Particle>> _pool;
    size_t _particleCount = 0;
};

}  // namespace effects
