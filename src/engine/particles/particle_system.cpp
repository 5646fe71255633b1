/*
 * Simulates bursts of particles: Play adds them, Update moves and ages them by the clock's frame
 * time, and ParticleRenderer reads them while the component is enabled. Play, Stop and Advance
 * share FinishIfEmpty, which raises OnStopped once when a playing system has run out of particles.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_renderer.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace engine::particles {

void ParticleSystem::Play() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    math::Vector2 origin = Transform().Position();
    int count = std::max(0, burstCount);
    float longest = std::max(lifetime, 0.0f);
    for (int i = 0; i < count; ++i) {
        float angle = _random.NextFloat() * 2 * std::numbers::pi_v<float>;
        float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * _random.NextFloat();
        ParticleState particle;
        particle.position = origin;
        particle.velocity = math::Vector2{std::cos(angle), std::sin(angle)} * speed;
        particle.lifetime = longest * (0.7f + 0.3f * _random.NextFloat());
        particle.size = startSize * (0.6f + 0.4f * _random.NextFloat());
        _particles.push_back(particle);
    }
    // Set before the check below, or an empty burst would end without raising OnStopped.
    _isPlaying = true;
    // A burst of nothing (no particles, or no lifetime) is over at once.
    std::erase_if(_particles, [](const ParticleState& p) { return p.lifetime <= 0; });
    FinishIfEmpty();
}

void ParticleSystem::Stop() {
    _particles.clear();
    FinishIfEmpty();
}

void ParticleSystem::FinishIfEmpty() {
    if (!_isPlaying || !_particles.empty()) {
        return;
    }
    // Cleared before the event, so a handler may call Play again and the new burst's flag stays
    // set.
    _isPlaying = false;
    OnStopped.Raise();
}

void ParticleSystem::OnEnable() {
    ParticleRenderer::Instance().Register(*this);
}

// Hidden systems drop their particles silently: whoever hid it already knows it is gone.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _isPlaying = false;
    ParticleRenderer::Instance().Unregister(*this);
}

void ParticleSystem::Update() {
    if (_isPlaying) {
        Advance(core::Clock::Instance().DeltaTime());
    }
    if (_isPlaying || !_particles.empty()) {
        scene::FrameLoop::Instance().RequestFrame();
    }
}

void ParticleSystem::Advance(float deltaSeconds) {
    if (deltaSeconds <= 0) {
        return;
    }
    for (ParticleState& particle : _particles) {
        // Velocity first, so the move uses the new speed: from rest, gravity of -900 over 0.1 s
        // gives -90, then a move of -9.
        particle.velocity += gravity * deltaSeconds;
        particle.position += particle.velocity * deltaSeconds;
        particle.age += deltaSeconds;
    }
    std::erase_if(_particles, [](const ParticleState& p) { return p.age >= p.lifetime; });
    FinishIfEmpty();
}

math::Color ParticleSystem::ColorOf(const ParticleState& particle) const {
    // Play drops particles without a positive lifetime, so the divisor is above zero.
    return math::Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleSystem::SizeOf(const ParticleState& particle) const {
    // With endSizeFactor 0.25, a particle halfway through its life has the factor 1 - 0.75 * 0.5 =
    // 0.625.
    float t = math::Mathf::Clamp01(particle.age / particle.lifetime);
    return particle.size * (1 + (endSizeFactor - 1) * t);
}

}  // namespace engine::particles
