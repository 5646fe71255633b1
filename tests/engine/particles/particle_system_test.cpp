/*
 * Follows particle bursts from Play to the OnStopped event and on to the pixels they draw.
 * MakeSystem places a seeded system on a scene object and counts its stops, the harness advances
 * time, and the tests compare the particles and the count after each step. The drawing test
 * bypasses time altogether: it fixes a single particle, supplies its own world-to-screen mapping
 * and reads the rendered frame back.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/clock.h"
#include "engine/particles/particle_renderer.h"
#include "engine/render/headless_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_harness.h"

namespace engine::particles {
namespace {

using math::Vector2;
using scene::SceneObject;

class ParticleSystemTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The renderer is a shared instance, so a mapping installed by one test would otherwise
        // stay in place for the next.
        ParticleRenderer::Instance().SetWorldToScreen(nullptr);
        testing::EngineHarness::ResetEngine();
    }

    ParticleSystem& MakeSystem(Vector2 position) {
        SceneObject& object = SceneObject::Create("Burst");
        object.Transform().SetAnchoredPosition(position);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        // A fixed seed keeps the random part of a burst the same from run to run.
        system.SetSeed(7);
        system.OnStopped.Subscribe([this] { ++stops; });
        return system;
    }

    testing::EngineHarness harness;
    int stops = 0;
};

TEST_F(ParticleSystemTest, ABurstStartsAtTheObjectFliesOutFallsAndStopsOnce) {
    ParticleSystem& system = MakeSystem({200, 300});
    system.burstCount = 20;
    system.lifetime = 0.5f;
    system.Play();
    ASSERT_EQ(system.Particles().size(), 20u);
    EXPECT_TRUE(system.IsPlaying());
    for (const auto& particle : system.Particles()) {
        EXPECT_EQ(particle.position, (Vector2{200, 300}));
        // Read before any time has passed, so gravity has not yet changed the start speed; the
        // 0.01 allows for rounding.
        float speed = particle.velocity.Length();
        EXPECT_GE(speed, system.startSpeedMin - 0.01f);
        EXPECT_LE(speed, system.startSpeedMax + 0.01f);
    }
    // Moving the object later leaves the particles where they are.
    system.Object().Transform().SetAnchoredPosition({0, 0});
    float verticalSpeedBefore = system.Particles()[0].velocity.y;
    harness.AdvanceTime(0.2);
    ASSERT_FALSE(system.Particles().empty());
    EXPECT_LT(system.Particles()[0].velocity.y, verticalSpeedBefore);  // gravity pulls down
    EXPECT_GT(Vector2::Distance(system.Particles()[0].position, {200, 300}), 20.0f);
    EXPECT_EQ(stops, 0);

    harness.AdvanceTime(0.4);  // past the longest lifetime
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(stops, 1);
    harness.AdvanceTime(1);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, ParticlesAgeOnScaledTimeOnly) {
    ParticleSystem& system = MakeSystem({0, 0});
    system.Play();
    // With a scale of 0, five seconds of harness time add nothing to a particle's age. Once the
    // scale is back at 1, a single second is enough to end the burst.
    core::Clock::Instance().SetTimeScale(0);
    harness.AdvanceTime(5);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.Particles().size(), static_cast<size_t>(system.burstCount));
    EXPECT_FLOAT_EQ(system.Particles()[0].age, 0);
    core::Clock::Instance().SetTimeScale(1);
    harness.AdvanceTime(1);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopEndsAtOnceAndHidingOrNotPlayingRaisesNothing) {
    ParticleSystem& system = MakeSystem({0, 0});
    system.Stop();
    EXPECT_EQ(stops, 0);  // was not playing

    system.Play();
    system.Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(system.Particles().empty());

    system.Play();
    // Hiding the object clears the burst without raising OnStopped, so the count is still 1 after
    // the later Play on the hidden object and another second.
    system.Object().SetActive(false);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.Particles().empty());
    system.Play();  // hidden: nothing
    EXPECT_TRUE(system.Particles().empty());
    harness.AdvanceTime(1);
    EXPECT_EQ(stops, 1);

    system.Object().SetActive(true);
    system.burstCount = 0;  // an empty burst is over at once
    system.Play();
    // Play itself raises the stop here, taking the count from 1 to 2 with no time advanced.
    EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnOnTopOfTheFrameAtTheirScreenPosition) {
    std::string error;
    std::unique_ptr<render::HeadlessRenderer> renderer =
        render::HeadlessRenderer::Create(200, 200, &error);
    ASSERT_NE(renderer, nullptr) << error;
    ParticleSystem& system = MakeSystem({50, 50});
    system.burstCount = 1;
    // Without speed or gravity the particle stays at its start point, and equal start and end
    // colours make its age irrelevant to the colour drawn.
    system.startSpeedMin = system.startSpeedMax = 0;
    system.gravity = {0, 0};
    system.startSize = 20;
    system.startColor = system.endColor = math::Color(1, 0, 0, 1);
    system.Play();
    // The canvas is scaled ×2 and moved: world (50, 50) lands on screen (120, 110).
    ParticleRenderer::Instance().SetWorldToScreen([](const SceneObject&, Vector2 world) {
        return world * 2 + Vector2{20, 10};
    });

    // Drawing has to happen between BeginFrame and EndFrame, and the pixels are read once the
    // frame has ended.
    renderer->BeginFrame(math::Color::Black());
    ParticleRenderer::Instance().DrawAll(*renderer);
    renderer->EndFrame();
    render::PixelBuffer pixels = renderer->ReadPixels();
    render::Rgba8 centre = pixels.At(120, 110);
    // The limits are loose, so the centre must be clearly red without matching an exact value.
    EXPECT_GT(centre.r, 230);
    EXPECT_LT(centre.g, 25);
    render::Rgba8 outside = pixels.At(120 + 30, 110);  // 12..20 units wide → at most 20 px half
    EXPECT_LT(outside.r, 25);
}

}  // namespace
}  // namespace engine::particles
