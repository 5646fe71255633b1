/*
 * Checks the effects that appear where the user taps, from the pool that holds them to the pixels
 * they light. A tap reaches OnTapParticleSetter, which uses its camera to turn the screen point
 * into a world point and has a free effect from its ParticlePool start there; when the particle
 * system stops, the effect is hidden and returns to the pool. The pool tests use a small generated
 * effect and advance the harness's time past its life. The drawing test renders the packaged
 * set-up without a window and counts blue pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/on_tap_particle_setter.h"
#include "effects/particle.h"
#include "effects/particle_layer_drawer.h"
#include "effects/particle_pool.h"
#include "effects/sound_player_on_tap.h"
#include "effects/tap_effects.h"
#include "effects_test.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/particles/particle_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/pixel_buffer.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "widgets/ui_sprites.h"

namespace effects {
namespace {

using engine::core::LogLevel;
using engine::math::Vector2;
using engine::scene::SceneObject;

// One effect: a still, half-second burst of four particles, so tests can tell when it stops.
SceneObject& MakeTestParticle(SceneObject* parent) {
    SceneObject& object = SceneObject::Create("Effect", parent);
    auto& system = object.AddComponent<engine::particles::ParticleSystem>();
    system.burstCount = 4;
    // The tests advance 0.6 seconds, just past this lifetime, to be sure that a burst has stopped.
    system.lifetime = 0.5f;
    system.SetSeed(3);
    object.AddComponent<Particle>();
    return object;
}

class TapParticlesTest : public testing::EffectsTest {
protected:
    TapParticlesTest() {
        camera = &SceneObject::Create("Camera").AddComponent<engine::ui::CanvasCamera>();
    }
    // The particle renderer is shared by the whole process, so its mapping to the screen and its
    // automatic mode are put back for the next test.
    ~TapParticlesTest() override {
        engine::particles::ParticleRenderer::Instance().SetWorldToScreen(nullptr);
        engine::particles::ParticleRenderer::Instance().SetAutomatic(true);
    }

    ParticlePool& MakePool(int size = ParticlePool::DefaultStartPoolSize) {
        SceneObject& object = SceneObject::Create("Taps");
        // The pool fills as it is added, so template and size have to be constructor arguments.
        // The setter only needs its fields by the first tap, so they can be assigned afterwards.
        auto& pool = object.AddComponent<ParticlePool>(MakeTestParticle, size);
        auto& setter = object.AddComponent<OnTapParticleSetter>();
        setter.camera = camera;
        setter.particlePool = &pool;
        return pool;
    }
    // Goes by each effect's own active flag, since a stopped effect is hidden by switching its
    // object off. Index 0 of the result is a sure pick only while a single effect is showing.
    static std::vector<Particle*> Playing(const ParticlePool& pool) {
        std::vector<Particle*> shown;
        for (Particle* particle : pool.Object().GetComponentsInChildren<Particle>(true)) {
            if (particle->Object().IsActiveSelf()) {
                shown.push_back(particle);
            }
        }
        return shown;
    }

    engine::ui::CanvasCamera* camera = nullptr;
};

TEST_F(TapParticlesTest, ThePoolMakesItsEffectsUpFrontAndKeepsThemHidden) {
    for (int size : {ParticlePool::DefaultStartPoolSize, 2}) {
        SCOPED_TRACE(size);
        ParticlePool& pool = MakePool(size);
        EXPECT_EQ(pool.ParticleCount(), static_cast<size_t>(size));
        EXPECT_EQ(pool.FreeCount(), static_cast<size_t>(size));
        EXPECT_EQ(pool.Object().ChildCount(), static_cast<size_t>(size));
        EXPECT_TRUE(Playing(pool).empty());
        harness.RunFrames(2);
        EXPECT_TRUE(Playing(pool).empty());  // no tap, no effect
    }
}

TEST_F(TapParticlesTest, SixQuickTapsWithFiveMakeASixthAndAllSixComeBackWhenTheyStop) {
    ParticlePool& pool = MakePool();
    // The taps land at x = 50, 110, 170, 230, 290 and 350. The first five use up the default pool
    // and the sixth makes it grow by one.
    for (int i = 0; i < 6; ++i) {
        harness.Tap({50.0f + 60 * i, 400});
    }
    EXPECT_EQ(pool.ParticleCount(), 6u);
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(Playing(pool).size(), 6u);

    // All six bursts of 0.5 seconds are over by now. The extra effect is kept too, which is why
    // six are free and not five.
    harness.AdvanceTime(0.6);
    EXPECT_EQ(pool.ParticleCount(), 6u);
    EXPECT_EQ(pool.FreeCount(), 6u);
    EXPECT_TRUE(Playing(pool).empty());

    // Six more taps find enough free effects: the pool does not grow again.
    for (int i = 0; i < 6; ++i) {
        harness.Tap({50.0f + 60 * i, 400});
    }
    EXPECT_EQ(pool.ParticleCount(), 6u);
    EXPECT_EQ(pool.Object().ChildCount(), 6u);
}

TEST_F(TapParticlesTest, NoEffectStartsWhileTimeStandsStill) {
    ParticlePool& pool = MakePool();
    engine::core::Clock::Instance().SetTimeScale(0);
    harness.Tap({100, 100});
    EXPECT_TRUE(Playing(pool).empty());
    // The tap took nothing from the pool: all five effects are still free.
    EXPECT_EQ(pool.FreeCount(), 5u);

    // Half speed is enough for an effect to start; only a clock at a standstill holds it back.
    engine::core::Clock::Instance().SetTimeScale(0.5f);
    harness.Tap({100, 100});
    EXPECT_EQ(Playing(pool).size(), 1u);
}

TEST_F(TapParticlesTest, AStoppedEffectIsHiddenAndTheOneFreedLongestAgoPlaysNext) {
    // The free effects form a queue. Call them A and B: the first tap takes A, which then returns
    // behind B, so the second tap takes B and the third takes A again without growing the pool.
    ParticlePool& pool = MakePool(2);
    harness.Tap({100, 100});
    ASSERT_EQ(Playing(pool).size(), 1u);
    Particle* first = Playing(pool)[0];
    harness.AdvanceTime(0.6);
    EXPECT_FALSE(first->Object().IsActiveSelf());
    EXPECT_FALSE(first->System()->IsPlaying());

    harness.Tap({200, 200});
    Particle* second = Playing(pool)[0];
    EXPECT_NE(second, first);  // the other one had waited longer
    harness.Tap({300, 300});
    ASSERT_EQ(Playing(pool).size(), 2u);
    EXPECT_TRUE(first->Object().IsActiveSelf());
    // The reused effect has moved on from {100, 100}. The camera has not been moved in this test,
    // so world and screen points are the same.
    EXPECT_EQ(first->Transform().Position(), (Vector2{300, 300}));
    EXPECT_EQ(pool.ParticleCount(), 2u);
}

TEST_F(TapParticlesTest, TheEffectStartsAtTheWorldPointTheCameraSeesUnderTheTap) {
    ParticlePool& pool = MakePool();
    // The world point is the tap plus the camera's x and y: 200 + 100 = 300 and 300 - 40 = 260.
    camera->position = {100, -40, -10};
    harness.Tap({200, 300});
    ASSERT_EQ(Playing(pool).size(), 1u);
    Particle& particle = *Playing(pool)[0];
    EXPECT_EQ(particle.Transform().Position(), (Vector2{300, 260}));
    // Particles carry positions of their own, so they are checked apart from the object. The test
    // effect is a still one, so they remain where they were born.
    for (const auto& state : particle.System()->Particles()) {
        EXPECT_EQ(state.position, (Vector2{300, 260}));
    }
}

TEST_F(TapParticlesTest, MisbuiltPiecesAreClearErrorsAndTapsGoOn) {
    engine::core::LogCapture log;
    // A template without a Particle: the pool says so when it fills and at every tap.
    SceneObject& object = SceneObject::Create("Broken");
    auto& pool = object.AddComponent<ParticlePool>(
        [](SceneObject* parent) -> SceneObject& { return SceneObject::Create("Dot", parent); }, 2);
    auto& setter = object.AddComponent<OnTapParticleSetter>();
    setter.camera = camera;
    setter.particlePool = &pool;
    // The pool was asked for two effects but logs one exception, so filling stops at the first bad
    // template. With nothing free, the tap below tries the template again and adds the second
    // exception.
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "has no Particle"), 1u);
    harness.Tap({10, 10});
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "has no Particle"), 2u);
    EXPECT_EQ(pool.ParticleCount(), 0u);

    // A setter without a camera says so once, however often it is tapped.
    OnTapParticleSetter& lost = SceneObject::Create("Lost").AddComponent<OnTapParticleSetter>();
    // MakePool also adds a setter that does have the fixture's camera; only this one lacks it, so
    // the count below belongs to it alone.
    lost.particlePool = &MakePool();
    harness.Tap({10, 10});
    harness.Tap({10, 10});
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no camera"), 1u);

    // An effect without a particle system comes straight back instead of being lost.
    SceneObject& bare = SceneObject::Create("Bare");
    auto& particle = bare.AddComponent<Particle>();
    int returned = 0;
    // Subscribed before the effect is enabled: without a system to wait for, the event arrives
    // inside that call.
    particle.OnParticleSystemStoppedEvent.Subscribe([&](Particle&) { ++returned; });
    particle.EnableOnPosition({5, 5, 0});
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(bare.IsActiveSelf());
}

// The whole set-up the app uses, drawn as the window draws: the UI presents every frame, the
// page canvas underneath, a full-screen ad's canvas on top of one half.
class TapEffectsDrawingTest : public TapParticlesTest {
protected:
    void SetUp() override {
        std::string error;
        renderer = engine::render::HeadlessRenderer::Create(540, 960, &error);
        ASSERT_NE(renderer, nullptr) << error;
        engine::ui::UISystem::SetIsPresenting(true);
        // On a black page the blue that the test counts can only come from the effects.
        page->AddComponent<engine::ui::Image>().SetColor(engine::math::Color::Black());
        SceneObject& ad = SceneObject::Create("FullScreenAd");
        // The high order lifts the ad above the particles, which in turn are drawn over the page.
        ad.AddComponent<engine::ui::Canvas>().SetSortingOrder(30000);
        SceneObject& cover = SceneObject::Create("Cover", &ad);
        // The anchors run from the middle to the right edge, so on the 540 pixel wide picture the
        // cover takes x from 270 to 540. Its colour has no blue, so it never counts as a lit dot.
        cover.Transform().SetAnchors({0.5f, 0}, {1, 1});
        cover.Transform().SetSizeDelta({0, 0});
        cover.AddComponent<engine::ui::Image>().SetColor(engine::math::Color(0, 0.5f, 0, 1));
    }
    void TearDown() override {
        engine::ui::UISystem::SetIsPresenting(false);
        // The engine is reset first, while the sprites and the renderer that its objects draw with
        // still exist.
        engine::testing::EngineHarness::ResetEngine();
        widgets::UiSprites::Release();  // its textures go before their renderer
        engine::audio::AudioSystem::Instance().Close();
        renderer.reset();
    }

    // Pixels around a point that are lit in blue, as the effect's dots are.
    int BluePixelsAround(Vector2 point) {
        engine::render::PixelBuffer pixels = renderer->ReadPixels();
        // The square is 20 by 20 pixels with the point in its middle, so the count can reach 400
        // at most. Blue has to pass 120 and also beat green.
        return pixels.Count(static_cast<int>(point.x) - 10, static_cast<int>(point.y) - 10, 20, 20,
                            [](engine::render::Rgba8 c) { return c.b > 120 && c.b > c.g; });
    }

    std::unique_ptr<engine::render::HeadlessRenderer> renderer;
};

TEST_F(TapEffectsDrawingTest, ATapSparklesOverThePageButUnderAFullScreenAd) {
    camera->position = {-20, 30, -10};  // particles live in the camera's world
    SceneObject& effects = TapEffects::Create(TapEffects::PackagedSetup(camera));
    ASSERT_NE(effects.GetComponent<SoundPlayerOnTap>()->sound, nullptr);
    // A first frame without a tap gives the baseline: nothing blue may be there yet.
    harness.RunFrame();
    EXPECT_EQ(BluePixelsAround({120, 500}), 0);

    harness.Tap({120, 500});
    // With the camera at {-20, 30} the effect starts at world point {100, 530}, yet has to light
    // up under the tap at {120, 500}. That only works if drawing takes the camera's position off
    // again.
    EXPECT_GT(BluePixelsAround({120, 500}), 40);
    EXPECT_EQ(effects.GetComponent<SoundPlayerOnTap>()->PlayedCount(), 1);
    harness.Tap({400, 500});  // under the ad's half
    // At x = 400 the point lies under the cover, which is drawn after the particles and hides
    // them.
    EXPECT_EQ(BluePixelsAround({400, 500}), 0);

    harness.AdvanceTime(1);
    EXPECT_EQ(BluePixelsAround({120, 500}), 0);
}

}  // namespace
}  // namespace effects
