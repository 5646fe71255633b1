#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/core/app_context.h"
#include "engine/core/clock.h"
#include "engine/core/engine_context.h"
#include "engine/core/synchronization_context.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "platform/ads_sdk/admob_event_thread.h"
#include "platform/ads_sdk/admob_mobile_ads.h"
#include "platform/ads_sdk/house_ad_library.h"
#include "platform/ads_sdk/tessel_advertisement.h"

namespace platform::ads_sdk::testing {

// A fresh headless engine on virtual time with both stand-in networks reset and a small house
// ad library of solid pictures (the platform tests do without the shared harness).
class SdkTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    // A test may run TearDown and SetUp again for a fresh start of the networks.
    void SetUp() override {
        appContext.emplace();
        ResetEngine();
        HouseAdLibrary::SetInstance(MakeLibrary());
    }

    void TearDown() override {
        AdmobEventThread::Instance().WaitIdle();
        // The scene goes while the networks' state lives.
        engineContext.reset();
        appContext.reset();
    }

    // A fresh engine: the one before is destroyed, its scene first.
    void ResetEngine() { engineContext.emplace(); }

    // Two house ads: "First" with every part, "Second" without body and pictures.
    static std::unique_ptr<HouseAdLibrary> MakeLibrary() {
        auto library = std::make_unique<HouseAdLibrary>();
        HouseAdCreative first;
        first.name = "First";
        first.headline = {{"en", "First headline"}, {"ru", "Первый"}};
        first.body = {{"en", "First body"}};
        first.advertiser = {{"en", "First advertiser"}};
        first.callToAction = {{"en", "Open"}};
        first.icon = engine::render::Texture::Solid(8, 8, 255, 0, 0, 255);
        // The sizes keep the shapes of real pictures while staying tiny: 16 by 9 for the image,
        // and 32 by 5 for the banner, the same ratio as 320 by 50.
        first.image = engine::render::Texture::Solid(16, 9, 0, 255, 0, 255);
        first.banner = engine::render::Texture::Solid(32, 5, 0, 0, 255, 255);
        library->Add(first);
        HouseAdCreative second;
        second.name = "Second";
        second.headline = {{"en", "Second headline"}};
        second.advertiser = {{"en", "Second advertiser"}};
        second.callToAction = {{"en", "Go"}};
        library->Add(second);
        library->SetAdChoicesLogo(engine::render::Texture::Solid(4, 4, 0, 128, 255, 255));
        return library;
    }

    static void RunFrame(double seconds = kFrame) {
        engine::scene::FrameLoop::Instance().RunFrame(seconds);
    }
    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }
    // Frames of virtual time, until `seconds` have passed.
    static void Advance(double seconds) {
        double remaining = seconds;
        // Subtracting frame lengths leaves rounding errors, and the tolerance keeps such a
        // remainder from adding a frame of almost no time.
        while (remaining > 1e-9) {
            // The last step is cut short so that the sum matches the request: Advance(0.02) runs
            // one frame of 1/60 second and one of about 0.0033.
            double step = remaining < kFrame ? remaining : kFrame;
            RunFrame(step);
            remaining -= step;
        }
    }
    // For what the first network raises on its own thread: frames until the predicate holds.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (predicate()) {
                return true;
            }
            // The event thread runs in real time, so it is waited for before the frame that takes
            // over what it posted.
            AdmobEventThread::Instance().WaitIdle();
            RunFrame();
        }
        // The last frame of the loop may have made the condition true, so it is asked once more.
        return predicate();
    }
    // Lets the SDK's thread raise what it was given, and the frame thread take the hand-offs.
    static void Settle() {
        AdmobEventThread::Instance().WaitIdle();
        RunFrame();
        // Waits again in case the frame gave the event thread something new to raise.
        AdmobEventThread::Instance().WaitIdle();
    }

    static engine::math::Vector2 CenterOf(const engine::scene::SceneObject& object) {
        return object.Transform().WorldRect().Center();
    }
    // A press and a release at one point, processed in one frame.
    static void Tap(engine::math::Vector2 point) {
        auto& events = engine::ui::EventSystem::Instance();
        // Both halves of the tap are queued before the frame, so no time passes between press and
        // release.
        events.InjectPointerDown(point);
        events.InjectPointerUp(point);
        RunFrame();
    }
    // False means that no active object has the name. Tests assert on the result, so a missing
    // button fails there and not at a later callback.
    static bool TapObject(std::string_view name) {
        engine::scene::SceneObject* object = Find(name);
        if (object == nullptr) {
            return false;
        }
        Tap(CenterOf(*object));
        return true;
    }
    // The first active object with the name, depth first over the roots.
    static engine::scene::SceneObject* Find(std::string_view name) {
        auto& scene = engine::scene::Scene::Instance();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            engine::scene::SceneObject& root = scene.Root(i);
            // Skipping an inactive or destroyed root skips everything under it as well.
            if (!root.IsActiveInHierarchy() || root.IsDestroyed()) {
                continue;
            }
            // The root's own name is compared before its children, so a parent wins over a
            // descendant of the same name.
            if (root.Name() == name) {
                return &root;
            }
            if (auto* found = FindActive(root, name)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    // Searches below the parent without comparing the parent itself, which the caller has done.
    // One child's whole subtree is searched before the next child, and null means no match.
    static engine::scene::SceneObject* FindActive(engine::scene::SceneObject& parent,
                                                  std::string_view name) {
        for (size_t i = 0; i < parent.ChildCount(); ++i) {
            engine::scene::SceneObject& child = parent.Child(i);
            if (!child.IsActiveInHierarchy() || child.IsDestroyed()) {
                continue;
            }
            if (child.Name() == name) {
                return &child;
            }
            if (auto* found = FindActive(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    // The networks' state, the house ads and the event thread; made before the engine and
    // destroyed after it.
    std::optional<engine::core::AppContext> appContext;
    std::optional<engine::core::EngineContext> engineContext;
};

}  // namespace platform::ads_sdk::testing
