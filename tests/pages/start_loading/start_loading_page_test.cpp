/*
 * Tests the page shown while the app loads its data, with a loader whose events the tests raise
 * themselves. The fixture builds a small scene with a canvas pool and a container pool, then shows
 * one page that follows the loader. Events go from the loader through the page to its container,
 * where the tests read the captions, the bar and the restart button. The page has to be shown
 * before an event is raised, which the fixture's constructor sees to.
 */
#include "pages/start_loading/start_loading_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/canvas_creator.h"
#include "app/canvas_for_page.h"
#include "app/canvas_pool.h"
#include "app/page_stack.h"
#include "app/page_texts.h"
#include "app/ui_base_page.h"
#include "engine/core/app_context.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "localization/now_language.h"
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
    // This and IsLoaded() stay false whatever the test raises, so the page can learn of progress
    // and results only through the events.
    bool IsLoading() const override { return false; }
    bool IsLoaded() const override { return false; }
    // The start is raised inside the call, before the finished task is returned. The InProgress
    // result does not end the load; that happens when a test raises OnLoadEnd.
    engine::core::Task<LoadStatus> Load() override {
        ++loadCount;
        OnLoadingStart.Raise();
        return engine::core::Task<LoadStatus>::FromResult(LoadStatus::InProgress);
    }
    void Cancel() override {}
};

class StartLoadingPageTest : public ::testing::Test {
protected:
    // The pools and their creators are in place before the page is made, because the page takes
    // its container from them. Showing the page does not call Load(), so loadCount is still 0 when
    // a test begins.
    StartLoadingPageTest() {
        // ADDON_ASSETS_DIR has to be set in the environment of the test run, as getenv gives null
        // for a missing variable.
        platform::storage::AppFolders::Instance().Configure(
            {{}, {}, std::getenv("ADDON_ASSETS_DIR")});
        platform::storage::StoredSettings::SetInstance(
            std::make_unique<platform::storage::MemoryStoredSettings>());
        SceneObject& canvases = SceneObject::Create("PageCanvases");
        auto& canvasPool = canvases.AddComponent<app::CanvasPool>();
        // The canvas creator calls this for a new page canvas and passes the parent it should hang
        // under.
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
        // The test and the page share this one loader, so what the test raises on it reaches the
        // page.
        loader = std::make_shared<HandLoader>();
        page = std::make_shared<StartLoadingPage>(app::PageStack::MainPageStack(), loader);
        app::PageStack::MainPageStack().ShowPageLast(page);
    }
    // The page stack and the list of pages awaiting disposal let go of their pages first, since
    // those pages use scene objects that the engine reset then destroys.
    ~StartLoadingPageTest() override {
        app::PageStack::ResetMainPageStack();
        app::UIBasePage::ForgetPagesAwaitingDisposal();
        // The scene goes while the app's objects live; they go with appContext.
        engine::testing::EngineHarness::ResetEngine();
    }

    // The container is looked up through the page on each call and not stored, because it is
    // destroyed once the page is closed.
    StartLoadingPageElementsContainer& Container() { return page->ElementsContainer(); }
    bool IsLoadingShown() { return Container().LoadingText().IsActiveSelf(); }
    bool IsFailedShown() { return Container().FailedText().IsActiveSelf(); }
    bool IsRestartShown() { return Container().RestartButton().Object().IsActiveSelf(); }
    float Bar() { return Container().LoadingBar().Slider()->Value(); }

    // Every app-wide object the test makes or changes lives here, and goes after the engine.
    engine::core::AppContext appContext;
    engine::testing::EngineHarness harness;
    // The scene object owns the pool, so this pointer is good only until the engine is reset.
    StartLoadingPagePool* pool = nullptr;
    std::shared_ptr<HandLoader> loader;
    std::shared_ptr<StartLoadingPage> page;
};

// No loader event has been raised yet, so this is the state that the template and the showing of
// the page leave behind.
TEST_F(StartLoadingPageTest, TheTemplateStartsLoadingWithAnEmptyBar) {
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
    EXPECT_FLOAT_EQ(Bar(), 0);
    // The user cannot dismiss the page with the back key while the app has nothing else to show.
    EXPECT_FALSE(page->IsHideByEscape());
}

TEST_F(StartLoadingPageTest, ProgressPercentsFillTheBar) {
    // The bar shows the percentage divided by 100, so 7 gives 0.07. That value comes after 100 on
    // purpose of the check: the bar follows the latest event, even downwards. Only the first entry
    // names std::pair, as the list's element type is deduced from it.
    for (auto [percent, value] : {std::pair{0, 0.0f}, {50, 0.5f}, {100, 1.0f}, {7, 0.07f}}) {
        loader->OnProgressUpdate.Raise(percent);
        EXPECT_FLOAT_EQ(Bar(), value) << percent;
    }
    Container().LoadingBar().ToBaseValue();
    EXPECT_FLOAT_EQ(Bar(), 0);
}

TEST_F(StartLoadingPageTest, EveryStatusButSuccessShowsTheFailureAndTheRestartButton) {
    // InProgress and Cancel count as failures too when a load ends with them.
    for (LoadStatus status :
         {LoadStatus::InProgress, LoadStatus::Cancel, LoadStatus::DiskFull, LoadStatus::NoAccess,
          LoadStatus::InternalError, LoadStatus::ConnectionError, LoadStatus::UnknownError,
          LoadStatus::DamagedData}) {
        // The new start clears the failure of the previous status; without it the checks could
        // pass on what the last round left on screen.
        loader->OnLoadingStart.Raise();
        loader->OnLoadEnd.Raise(status);
        EXPECT_FALSE(IsLoadingShown()) << ToString(status);
        EXPECT_TRUE(IsFailedShown()) << ToString(status);
        EXPECT_TRUE(IsRestartShown()) << ToString(status);
    }
}

// The failure caption says what the user can do: a full device, a storage folder that may not be
// written and a damaged catalogue on the server each get their own words, in every language;
// every other status keeps the connection text.
TEST_F(StartLoadingPageTest, TheFailureTextFollowsTheStatusInEveryLanguage) {
    using localization::LanguageId;
    const app::PageTexts& texts = app::PageTexts::Packaged("start_loading");
    // Four statuses share one text and three have their own, which makes four different texts in
    // each language.
    const std::vector<std::pair<LoadStatus, std::string>> statuses = {
        {LoadStatus::ConnectionError, "FailedText"},
        {LoadStatus::InternalError, "FailedText"},
        {LoadStatus::UnknownError, "FailedText"},
        {LoadStatus::Cancel, "FailedText"},
        {LoadStatus::DiskFull, "FailedNoSpaceText"},
        {LoadStatus::NoAccess, "FailedNoAccessText"},
        {LoadStatus::DamagedData, "FailedDamagedText"},
    };
    std::set<std::string> seen;
    for (LanguageId language :
         {LanguageId::English, LanguageId::Russian, LanguageId::Portuguese, LanguageId::Spanish}) {
        localization::NowLanguage::Instance().SetLanguage(language);
        for (const auto& [status, key] : statuses) {
            SCOPED_TRACE(testing::Message()
                         << ToString(status) << " " << static_cast<int>(language));
            loader->OnLoadingStart.Raise();
            loader->OnLoadEnd.Raise(status);
            const std::string& shown =
                Container().FailedText().GetComponent<engine::ui::Text>()->GetText();
            const std::string expected = texts.Text(key, language);
            // An empty entry in the table would match an empty caption, so the comparison below
            // needs this check.
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(shown, expected);
            seen.insert(shown);
        }
    }
    // Seven statuses in four languages make 28 insertions, but the set keeps one of each text: 4
    // texts × 4 languages = 16. A translation left the same as another language would lower the
    // number.
    EXPECT_EQ(seen.size(), 16u) << "four texts in four languages, none of them alike";
    // The loop ends in Spanish, and the literals below are English. They also pin the wording
    // itself, which the loop compares only with the table.
    localization::NowLanguage::Instance().SetLanguage(LanguageId::English);
    loader->OnLoadEnd.Raise(LoadStatus::DamagedData);
    EXPECT_EQ(Container().FailedText().GetComponent<engine::ui::Text>()->GetText(),
              "The catalogue on the server is damaged. Try again later.");
    // No start is raised in between, so the caption has to change straight from one failure text
    // to another.
    loader->OnLoadEnd.Raise(LoadStatus::DiskFull);
    EXPECT_NE(Container().FailedText().GetComponent<engine::ui::Text>()->GetText().find(
                  "Free some space on the device and try again"),
              std::string::npos);
    loader->OnLoadEnd.Raise(LoadStatus::ConnectionError);
    EXPECT_NE(Container().FailedText().GetComponent<engine::ui::Text>()->GetText().find(
                  "Check your connection"),
              std::string::npos);
}

TEST_F(StartLoadingPageTest, SuccessOnlyHidesTheLoadingText) {
    // The page is still in its loading state here, so the failure text and the button must stay
    // hidden, not become hidden.
    loader->OnLoadEnd.Raise(LoadStatus::Success);
    EXPECT_FALSE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
}

TEST_F(StartLoadingPageTest, RestartLoadsTheSameLoaderAndShowsLoadingAgain) {
    // The restart button appears only after a failed load, so one has to come before the tap.
    loader->OnLoadEnd.Raise(LoadStatus::ConnectionError);
    harness.AdvanceTime(1);
    ASSERT_TRUE(harness.TapObject("RestartButton"));

    EXPECT_EQ(loader->loadCount, 1);
    // The page returns to this state through the OnLoadingStart event that HandLoader raises
    // within Load().
    EXPECT_TRUE(IsLoadingShown());
    EXPECT_FALSE(IsFailedShown());
    EXPECT_FALSE(IsRestartShown());
}

TEST_F(StartLoadingPageTest, AFreedContainerIsDestroyedAndTheNextPageGetsANewOne) {
    // A weak reference does not keep the container alive, so it can tell afterwards whether the
    // object was destroyed.
    auto first = page->ElementsContainer().Object().Weak();
    app::PageStack::MainPageStack().HideLastPage();
    harness.AdvanceTime(1);
    ASSERT_TRUE(page->IsDisposed());
    EXPECT_FALSE(first.IsAlive());
    // The container was not put back for reuse, so a later page cannot get one with old state in
    // it.
    EXPECT_EQ(pool->FreeCount(), 0u);
    // The page no longer follows the loader it watched.
    EXPECT_FALSE(loader->OnLoadEnd.HasSubscribers());

    // This page is never put on the stack; asking for its container is enough to make the pool,
    // which has none free, build a new one.
    auto second = std::make_shared<StartLoadingPage>(app::PageStack::MainPageStack(), loader);
    EXPECT_TRUE(second->ElementsContainer().LoadingText().IsActiveSelf());
}

}  // namespace
}  // namespace pages::start_loading
