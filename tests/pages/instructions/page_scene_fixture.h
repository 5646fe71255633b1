#pragma once

// The page system as the start scene sets it up, for the tests of real pages: stored settings in
// memory, English as the device language, the shell recording instead of launching, a camera
// and a canvas pool whose canvases scale like the app's (1080 units wide), and helpers to add a
// page class's pool and creator, a stand-in page to go back to, taps and animation time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/base_creator.h"
#include "app/base_pool.h"
#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/page_stack.h"
#include "app/pooled_elements_container.h"
#include "app/simple_page_animator.h"
#include "app/ui_base_page.h"
#include "app/ui_pages_controller.h"
#include "app/ui_simple_page.h"
#include "engine/core/app_context.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
#include "platform/shell/shell.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"
#include "widgets/pool_slot.h"

namespace pages::testing {

// A page to come back to (the main menu's place): a bare full-screen container.
class StandInContainer : public app::PooledElementsContainer<StandInContainer> {};

class StandInPage : public app::UISimplePage {
public:
    static inline widgets::PoolSlot<StandInContainer> Pool;

    explicit StandInPage(app::PageStack& stack) : UISimplePage(stack) {
        _container = &Pool->GetFree();
        InitializeProperties(*_container);
    }
    void Dispose() override {
        if (IsDisposed()) {
            return;
        }
        UISimplePage::Dispose();
        _container->SetFree();
    }

private:
    StandInContainer* _container;
};

class StandInPool : public app::BasePool<StandInContainer> {
public:
    StandInPool() : BasePool(StandInPage::Pool) {}
};
class StandInCreator : public app::BaseCreator<StandInContainer> {};

class PageSceneFixture : public ::testing::Test {
protected:
    using SceneObject = engine::scene::SceneObject;

    PageSceneFixture() {
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        localization::NowLanguage::ResetInstance([] { return localization::LanguageId::English; });
        platform::shell::Shell::SetMode(platform::shell::ShellMode::Record);

        SceneObject& camera = SceneObject::Create("PageCamera");
        auto& cameraForCanvas = camera.AddComponent<engine::ui::CanvasCamera>();
        SceneObject& canvases = SceneObject::Create("PageCanvases");
        canvasPool = &canvases.AddComponent<app::CanvasPool>();
        auto& canvasCreator = canvases.AddComponent<app::CanvasCreator>();
        canvasCreator.cameraForCanvas = &cameraForCanvas;
        canvasCreator.canvasTemplate = [](SceneObject* parent) -> SceneObject& {
            SceneObject& root = SceneObject::Create("PageCanvas", parent);
            root.AddComponent<engine::ui::Canvas>();
            root.AddComponent<engine::ui::CanvasScaler>();
            root.AddComponent<app::CanvasForPage>();
            return root;
        };
        AddPagePool<StandInPool, StandInCreator>(
            "StandInPages", [](SceneObject* parent) -> SceneObject& {
                SceneObject& root = SceneObject::Create("StandInPage", parent);
                root.AddComponent<engine::ui::CanvasGroup>();
                root.AddComponent<app::SimplePageAnimator>(SlideParameters());
                root.AddComponent<StandInContainer>();
                return root;
            });
        SceneObject::Create("PagesController").AddComponent<app::UIPagesController>();
    }

    ~PageSceneFixture() override {
        app::PageStack::ResetMainPageStack();
        app::UIBasePage::ForgetPagesAwaitingDisposal();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    static app::AnchoredPositionAnimationParameters SlideParameters() {
        auto linear = engine::tween::AnimationCurve::Linear(0, 0, 1, 1);
        return {{{1080, 0}, 0.3f, linear, linear, {0, 0}},
                {{0, 0}, 0.3f, linear, linear, {-1080, 0}}};
    }

    template <class TPool, class TCreator>
    TPool& AddPagePool(const std::string& name, engine::scene::Template containerTemplate) {
        SceneObject& object = SceneObject::Create(name);
        TPool& pool = object.AddComponent<TPool>();
        pool.canvasPool = canvasPool;
        object.AddComponent<TCreator>().containerTemplate = std::move(containerTemplate);
        return pool;
    }

    static app::PageStack& Main() { return app::PageStack::MainPageStack(); }

    // The stand-in page at the bottom of the main stack, as the main menu would be.
    std::shared_ptr<StandInPage> ShowStandIn() {
        auto page = std::make_shared<StandInPage>(Main());
        Main().ShowPageLast(page);
        return page;
    }

    // Long enough for every page slide of the packaged settings, reversals included.
    void FinishAnimations() { harness.AdvanceTime(1.0); }

    // Taps the first active object of that name; fails the test when there is none.
    void Tap(std::string_view name) {
        ASSERT_TRUE(harness.TapObject(name)) << "no active object named " << name;
    }
    void TapOn(const SceneObject& object) {
        harness.Tap(engine::testing::EngineHarness::ScreenCenterOf(object));
    }

    static std::string LabelText(const SceneObject& object) {
        auto* text = object.GetComponent<engine::ui::Text>();
        return text != nullptr ? text->GetText() : std::string("<no label>");
    }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    app::CanvasPool* canvasPool = nullptr;
};

}  // namespace pages::testing
