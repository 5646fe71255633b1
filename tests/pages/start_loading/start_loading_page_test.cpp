#include "pages/start_loading/start_loading_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/page_stack.h"
#include "app/ui_base_page.h"
#include "engine/core/app_context.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "localization/now_language.h"
#include "pages/start_loading/start_loading_page_creator.h"
#include "pages/start_loading/start_loading_page_pool.h"
#include "pages/start_loading/start_loading_page_template.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/memory_stored_settings.h"
#include "platform/storage/stored_settings.h"
#include "support/engine_harness.h"

namespace pages::start_loading {
namespace {

using engine::scene::SceneObject;
using loaders::LoadStatus;

// A loader the test drives by hand: Load() raises the start and counts; the test raises the
// rest.
class HandLoader : public loaders::ILoader {
public:
    int loadCount = 0;
    bool IsLoading() const override { return false; }
    bool IsLoaded() const override { return false; }
    engine::core::Task<LoadStatus> Load() override {
        ++loadCount;
        OnLoadingStart.Raise();
        return engine::core::Task<LoadStatus>::FromResult(LoadStatus::InProgress);
    }
    void Cancel() override {}
};

class StartLoadingPageTest : public ::testing::Test {
protected:
    StartLoadingPageTest() {
        platform::storage::AppFolders::Instance().Configure(
            {{}, {}, std::getenv("ADDON_ASSETS_DIR")});
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        SceneObject& canvases = SceneObject::Create("PageCanvases");
        auto& canvasPool = canvases.AddComponent<app::CanvasPool>();
        canvases.AddComponent<app::CanvasCreator>().canvasTemplate =
            [](SceneObject* parent) -> SceneObject& {
            SceneObject& root = SceneObject::Create("PageCanvas", parent);
            root.AddComponent<engine::ui::Canvas>();
            root.AddComponent<app::CanvasForPage>();
            return root;
        };
        SceneObject& pages = SceneObject::Create("StartLoadingPagePool");
        pool = &pages.AddComponent<StartLoadingPagePool>();
        pool->canvasPool = &canvasPool;
        pages.AddComponent<StartLoadingPageCreator>().containerTemplate =
            StartLoadingPageTemplate::Build;
        loader = std::make_shared<HandLoader>();
        page = std::make_shared<StartLoadingPage>(app::PageStack::MainPageStack(), loader);
        app::PageStack::MainPageStack().ShowPageLast(page);
    }
    ~StartLoadingPageTest() override {
        app::PageStack::ResetMainPageStack();
        app::UIBasePage::ForgetPagesAwaitingDisposal();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    StartLoadingPageElementsContainer& Container() { return page->ElementsContainer(); }
    bool IsLoadingShown() { return Container().LoadingText().IsActiveSelf(); }
    bool IsFailedShown() { return Container().FailedText().IsActiveSelf(); }
    bool IsRestartShown() { return Container().RestartButton().Object().IsActiveSelf(); }
    float Bar() { return Container().LoadingBar().Slider()->Value(); }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    StartLoadingPagePool* pool = nullptr;
    std::shared_ptr<HandLoader> loader;
    std::shared_ptr<StartLoadingPage> page;
};

TEST_F(StartLoadingPageTest, TheTemplateStartsLoadingWithAnEmptyBar) {
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
    EXPECT_FLOAT_EQ(Bar(), 0);
    EXPECT_FALSE(page->IsHideByEscape());
}

TEST_F(StartLoadingPageTest, ProgressPercentsFillTheBar) {
    for (auto [percent, value] : {std::pair{0, 0.0f}, {50, 0.5f}, {100, 1.0f}, {7, 0.07f}}) {
        loader->OnProgressUpdate.Raise(percent);
        EXPECT_FLOAT_EQ(Bar(), value) << percent;
    }
    Container().LoadingBar().ToBaseValue();
    EXPECT_FLOAT_EQ(Bar(), 0);
}

TEST_F(StartLoadingPageTest, EveryStatusButSuccessShowsTheFailureAndTheRestartButton) {
    for (LoadStatus status :
         {LoadStatus::InProgress, LoadStatus::Cancel, LoadStatus::DiskFull, LoadStatus::NoAccess,
          LoadStatus::InternalError, LoadStatus::ConnectionError, LoadStatus::UnknownError}) {
        loader->OnLoadingStart.Raise();
        loader->OnLoadEnd.Raise(status);
        EXPECT_FALSE(IsLoadingShown()) << ToString(status);
        EXPECT_TRUE(IsFailedShown()) << ToString(status);
        EXPECT_TRUE(IsRestartShown()) << ToString(status);
    }
}

TEST_F(StartLoadingPageTest, SuccessOnlyHidesTheLoadingText) {
    loader->OnLoadEnd.Raise(LoadStatus::Success);
    EXPECT_FALSE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
}

TEST_F(StartLoadingPageTest, RestartLoadsTheSameLoaderAndShowsLoadingAgain) {
    loader->OnLoadEnd.Raise(LoadStatus::ConnectionError);
    harness.AdvanceTime(1);
    ASSERT_TRUE(harness.TapObject("RestartButton"));

    EXPECT_EQ(loader->loadCount, 1);
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
}

TEST_F(StartLoadingPageTest, AFreedContainerIsDestroyedAndTheNextPageGetsANewOne) {
    auto first = page->ElementsContainer().Object().Weak();
    app::PageStack::MainPageStack().HideLastPage();
    harness.AdvanceTime(1);
    ASSERT_TRUE(page->IsDisposed());
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(pool->FreeCount(), 0u);
    // The page no longer follows the loader it watched.
    EXPECT_FALSE(loader->OnLoadEnd.HasSubscribers());

    auto second = std::make_shared<StartLoadingPage>(app::PageStack::MainPageStack(), loader);
    EXPECT_TRUE(second->ElementsContainer().LoadingText().IsActiveSelf());
}

}  // namespace
}  // namespace pages::start_loading
