/*
 * Exercises a page that downloads an item's file, shows the progress and hands the result to a
 * content opener, against a test server whose answers are scripted. The fixture records one item,
 * keeps its loader and installs a recording opener; Open connects a page to the loader, shows it
 * and starts the load. Tests hold, cut or release the server's answer to stop a transfer at a
 * known point, then compare the result line, bar, buttons, message boxes and reports. An answer
 * has to be set up before the load that should receive it begins.
 */
#include "pages/open_mod/open_mod_page.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/page_texts.h"
#include "effects/in_app_review.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "pages/addons_list/browse_test_fixture.h"
#include "pages/open_mod/open_mod_page_elements_container.h"
#include "pages/open_mod/open_mod_page_template.h"
#include "platform/review/review_manager.h"
#include "platform/shell/content_opener.h"
#include "platform/shell/content_opener_error.h"

namespace pages::open_mod {
namespace {

using catalogue::RewardAdType;
using localization::LanguageId;

// A content opener that records what it is given and fails as the test says.
class ScriptedContentOpener : public platform::shell::IContentOpener {
public:
    // Left empty, opening succeeds; otherwise it is called from Open, and what it throws reaches
    // the page.
    std::function<void()> failure;
    std::vector<std::filesystem::path> opened;

    void Open(const std::filesystem::path& absolutePath) override {
        // Recorded before the failure can throw, so the list holds failed attempts too.
        opened.push_back(absolutePath);
        if (failure) {
            failure();
        }
    }
};

class OpenModPageTest : public testing::BrowseTestFixture {
protected:
    OpenModPageTest() {
        BuildScene();
        testing::ItemFiles files;
        files.slug = "fire-sword";
        item = &Record(files, RewardAdType::InterAd);
        // Held for the whole test, so every page and step sees the item's one loader.
        addon = item->AddonLoader();
        opener = std::make_shared<ScriptedContentOpener>();
        // The instance is shared by the whole process. Tests that want the desktop opener set it
        // to null and so drop this one.
        platform::shell::ContentOpener::SetInstance(opener);
    }

    // Expected strings are read from the packaged texts, so rewording a text does not break the
    // comparisons.
    static std::string Text(const char* key, LanguageId language = LanguageId::English) {
        return app::PageTexts::Packaged("open_mod").Text(key, language);
    }

    // As the item page does it: the page, its loader, shown, then the load started.
    std::shared_ptr<OpenModPage> Open() {
        auto page = std::make_shared<OpenModPage>(Main());
        page->SetAddonLoader(addon);
        Main().ShowPageLast(page);
        // Started last, because the page has to be following the loader before its first event; a
        // cached file may finish almost at once.
        lastLoad = addon->Load();
        return page;
    }
    // Waits for the end of the load, whatever its outcome: success, failure and cancel all stop
    // it. Callers have to check the status or the result line themselves.
    bool RunUntilLoaded() {
        return RunUntil([&] { return !addon->IsLoading(); });
    }

    static std::string ResultLine(const OpenModPage& page) {
        return page.ElementsContainer().ResultText().Text()->GetText();
    }
    static float Bar(const OpenModPage& page) {
        return page.ElementsContainer().LoadingBarSlider().Value();
    }
    static bool IsOpenEnabled(const OpenModPage& page) {
        return page.ElementsContainer().OpenAddonButton().IsInteractable();
    }
    std::string AddonRoute() const { return Path(ServedAddonKey()); }
    // The folder and the file name both repeat the slug given in the constructor. If the slug
    // changes, this has to change with it, or the scripted answers will sit on a route that is not
    // requested.
    std::string ServedAddonKey() const { return "v12/items/fire-sword/fire-sword.addonpack"; }

    catalogue::AddonPageData* item = nullptr;
    std::shared_ptr<loaders::IFileLoader> addon;
    // The task of the load a test started itself. A load started by the page's reload button does
    // not replace it, so after a reload the tests read the result line instead.
    engine::core::Task<loaders::LoadStatus> lastLoad;
    std::shared_ptr<ScriptedContentOpener> opener;
};

TEST_F(OpenModPageTest, ADownloadShowsTheWaitLineThenSuccessWithTheOpenButtonOn) {
    // Held at a quarter, so that the page shows progress however fast the machine is.
    server.AddBodyHeldMidway(AddonRoute(), 256 * 1024, 64 * 1024);
    std::shared_ptr<OpenModPage> page = Open();
    EXPECT_EQ(ResultLine(*page), Text("WaitText"));
    EXPECT_FALSE(IsOpenEnabled(*page));
    EXPECT_EQ(Bar(*page), 0);
    std::vector<float> bars;
    // Samples the bar at each progress event; the samples must come out sorted, which means that
    // the bar never moved backwards.
    auto watch = addon->OnProgressUpdate.Subscribe([&](int32_t) { bars.push_back(Bar(*page)); });
    ASSERT_TRUE(RunUntil([&] { return Bar(*page) > 0; }));
    EXPECT_EQ(ResultLine(*page), Text("WaitText"));
    server.Release(AddonRoute());
    ASSERT_TRUE(RunUntilLoaded());
    // The handler refers to local variables while the loader belongs to the fixture and outlives
    // them, so it must be removed before the test ends.
    addon->OnProgressUpdate.Remove(watch);

    EXPECT_EQ(ResultLine(*page), Text("SuccessText"));
    EXPECT_TRUE(IsOpenEnabled(*page));
    EXPECT_EQ(Bar(*page), 1);
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    EXPECT_TRUE(ShownMessages().empty());

    ASSERT_TRUE(harness.TapObject("OpenAddonButton"));
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], *addon->PathToLoadedFile());
    EXPECT_TRUE(
        testing_support::TestHttpServer::FileHoldsPattern(opener->opened[0].string(), 256 * 1024));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(OpenModPageTest, AFileAlreadyInTheCacheGoesStraightToSuccessWithoutARequest) {
    // This load has no page and only fills the cache. The request count is 1 after it and must
    // still be 1 once the page has reached success, so the page's own load was served from the
    // cached file.
    auto first = addon->Load();
    ASSERT_TRUE(RunUntil([&] { return first.IsDone(); }));
    ASSERT_EQ(server.RequestCount(AddonRoute()), 1u);

    std::shared_ptr<OpenModPage> page = Open();
    harness.RunFrame();
    EXPECT_EQ(ResultLine(*page), Text("SuccessText"));
    EXPECT_TRUE(IsOpenEnabled(*page));
    EXPECT_EQ(Bar(*page), 1);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(server.RequestCount(AddonRoute()), 1u);
}

TEST_F(OpenModPageTest, ACutConnectionEndsInTheUnsuccessLineAndOneConnectionErrorBox) {
    // 1000 of 65536 bytes is about 1.5 percent, so a bar that stopped where the body was cut stays
    // under the 0.02 checked below.
    server.AddCutBody(AddonRoute(), 64 * 1024, 1000);
    std::shared_ptr<OpenModPage> page = Open();
    ASSERT_TRUE(RunUntilLoaded());
    // A few more frames, so that a second box raised late would show up in the exact comparison of
    // messages.
    harness.RunFrames(3);
    EXPECT_EQ(ResultLine(*page), Text("UnsuccessText"));
    EXPECT_LT(Bar(*page), 0.02f) << "the bar stays where the 1000 of 65536 bytes left it";
    EXPECT_FALSE(IsOpenEnabled(*page));
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{Text("ConnectionErrorMessage")});
    EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Info, Text("ConnectionErrorMessage")),
              1u);
}

// The catalogue must not choose what the system runs: an item whose file is not of a content
// kind is refused before any request, and the user sees the unsuccess line and one box.
TEST_F(OpenModPageTest, AnItemKeyOfAnotherKindIsRefusedBeforeAnyRequest) {
    // Three shapes of name: another extension, a content extension with another one after it, and
    // no extension. The middle one fails if the check looks for the content extension anywhere but
    // at the end.
    for (const char* key :
         {"v12/items/run/run.sh", "v12/items/run/run.addonpack.desktop", "v12/items/run/run"}) {
        SCOPED_TRACE(key);
        // The counts below are exact, so the log, the reports and the shown boxes have to start
        // empty in each pass.
        log.Clear();
        reports.Clear();
        platform::shell::SystemMessageBox::ClearShownTexts();
        testing::ItemFiles files;
        files.slug = "run";
        catalogue::AddonPageDataKeys keys = Serve(files);
        keys.AddonKey = std::string_view(key);  // a literal: lives as long as the record
        // The server does have a body under this key, so a count of zero requests means that the
        // loader refused the key and not that the file was missing.
        server.AddBody(Path(key), "#!/bin/sh\necho hello\n");
        records.push_back(
            std::make_unique<catalogue::AddonPageDataFromServer>(keys, RewardAdType::InterAd));
        item = records.back().get();
        // Replaces the fixture's loader, as Open and RunUntilLoaded work on whatever this member
        // holds.
        addon = item->AddonLoader();
        std::shared_ptr<OpenModPage> page = Open();
        ASSERT_TRUE(RunUntilLoaded());
        harness.RunFrames(3);
        EXPECT_EQ(lastLoad.Result(), loaders::LoadStatus::UnknownError);
        EXPECT_EQ(server.RequestCount(Path(key)), 0u);
        EXPECT_EQ(ResultLine(*page), Text("UnsuccessText"));
        EXPECT_FALSE(IsOpenEnabled(*page));
        EXPECT_EQ(ShownMessages(), std::vector<std::string>{Text("UnknownErrorMessage")});
        EXPECT_EQ(log.CountContaining(engine::core::LogLevel::Exception, "is not a content file"),
                  1u);
        EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
        // The page is closed before the next pass, so that it is off the stack when another one
        // opens.
        page->OnEscape();
        harness.RunFrames(30);
    }
}

TEST_F(OpenModPageTest, BackDuringTheDownloadCancelsItWithoutAMessageBox) {
    server.AddHeldBody(AddonRoute(), "late");
    std::shared_ptr<OpenModPage> page = Open();
    FinishAnimations();  // slid in, so that the back button is on screen
    // The request must have reached the server before the back button is tapped; otherwise the
    // test could cancel a load that has not begun its transfer.
    ASSERT_TRUE(server.WaitForRequest(AddonRoute(), std::chrono::seconds(5)));
    ASSERT_TRUE(addon->IsLoading());
    ASSERT_TRUE(harness.TapObject("BackButton"));
    FinishAnimations();
    EXPECT_TRUE(page->IsDisposed());
    // The page is already disposed here, while the load may still need time to wind down, so its
    // task is waited for separately.
    ASSERT_TRUE(RunUntil([&] { return lastLoad.IsDone(); }, 60));
    EXPECT_EQ(lastLoad.Result(), loaders::LoadStatus::Cancel);
    // The answer is let go only after the cancel, to show that a late body neither marks the item
    // as loaded nor brings up a box.
    server.Release(AddonRoute());
    harness.RunFrames(5);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(addon->IsLoaded());
}

TEST_F(OpenModPageTest, AClosedPageStaysQuietOnLaterLoadsOfTheSameItem) {
    server.AddStatus(AddonRoute(), 404);
    std::shared_ptr<OpenModPage> first = Open();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_EQ(ShownMessages().size(), 1u);
    harness.PressBack();
    FinishAnimations();
    ASSERT_TRUE(first->IsDisposed());

    // Fails with the same 404, but no page is open. A count that stays at 1 shows that the
    // disposed page has unsubscribed from the loader.
    auto again = addon->Load();
    ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }));
    EXPECT_EQ(ShownMessages().size(), 1u) << "the closed page no longer follows the loader";

    std::shared_ptr<OpenModPage> second = Open();
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(ShownMessages().size(), 2u) << "one box, from the open page only";
    // Only addresses are compared: the second page was given the container that the first had
    // returned.
    EXPECT_EQ(&second->ElementsContainer(), &first->ElementsContainer()) << "reused";
}

// A loader that ends each load at once with the status it is given: statuses that a real
// transfer here cannot produce (a full disk, no access).
class ScriptedLoader : public loaders::IFileLoader {
public:
    loaders::LoadStatus nextStatus = loaders::LoadStatus::Success;

    bool IsLoading() const override { return false; }
    bool IsLoaded() const override { return false; }
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override { return _path; }
    // Raises start, 40 percent and end before it returns, so the page has reached its final state
    // when the call comes back and a test can check it without running frames.
    engine::core::Task<loaders::LoadStatus> Load() override {
        OnLoadingStart.Raise();
        OnProgressUpdate.Raise(40);
        OnLoadEnd.Raise(nextStatus);
        return engine::core::Task<loaders::LoadStatus>::FromResult(nextStatus);
    }
    void Cancel() override {}

private:
    // Stays empty even for a successful status, so there is no file to open through this loader;
    // the test that uses it goes through failures and cancel only.
    std::optional<std::filesystem::path> _path;
};

// The page says what it fetches and how far it is, and its cancel button ends the transfer.
TEST_F(OpenModPageTest, TheProgressNamesTheItemWithPercentAndSizeAndCancelEndsIt) {
    constexpr size_t Size = 8'000'000;
    server.AddBodyHeldMidway(AddonRoute(), Size, Size / 4);
    auto page = std::make_shared<OpenModPage>(Main());
    // The total in the progress line comes from the size passed here: the line reads "of 8.0 MB"
    // while still at 0 percent, before the body has begun to count.
    page->SetItem({{LanguageId::English, "Fire Sword"}, {LanguageId::Russian, "Огненный меч"}},
                  Size);
    page->SetAddonLoader(addon);
    Main().ShowPageLast(page);
    lastLoad = addon->Load();
    const OpenModPageElementsContainer& elements = page->ElementsContainer();
    EXPECT_EQ(elements.ItemNameText()->Text()->GetText(), "Fire Sword");
    auto progressLine = [&] { return elements.ProgressText()->Text()->GetText(); };
    EXPECT_EQ(progressLine(), "0 %   0.0 of 8.0 MB");
    // The server stops at a quarter: 2,000,000 of 8,000,000 bytes, shown as 25 percent and 2.0 MB.
    // The line then stands still, so the test cannot miss it.
    ASSERT_TRUE(RunUntil([&] { return progressLine() == "25 %   2.0 of 8.0 MB"; }));
    EXPECT_TRUE(elements.CancelButton()->Object().IsActiveSelf());
    EXPECT_FALSE(elements.ReloadButton().Object().IsActiveSelf());

    ASSERT_TRUE(harness.TapObject("CancelButton"));
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(lastLoad.IsDone());
    EXPECT_EQ(lastLoad.Result(), loaders::LoadStatus::Cancel);
    EXPECT_TRUE(ShownMessages().empty());
    // A cancel shares the result line with failures but brings no box. The page stays open, and
    // the cancel button gives way to the reload button.
    EXPECT_EQ(ResultLine(*page), Text("UnsuccessText"));
    EXPECT_EQ(progressLine(), "");
    EXPECT_FALSE(elements.CancelButton()->Object().IsActiveSelf());
    EXPECT_TRUE(elements.ReloadButton().Object().IsActiveSelf());
    EXPECT_FALSE(addon->IsLoaded());
    server.Release(AddonRoute());
}

// Cancel keeps what arrived: the bar stays there, and downloading again asks only for the rest
// and goes on from there.
TEST_F(OpenModPageTest, CancelKeepsWhatArrivedAndDownloadAgainContinuesIt) {
    constexpr size_t Size = 4'000'000;
    // The bytes follow a pattern that depends on their position, so the final file check would
    // notice if the second part had been joined at the wrong offset.
    const std::string body = testing_support::TestHttpServer::PatternBytes(0, Size);
    server.AddRangedBody(AddonRoute(), body, "\"v1\"");
    server.StopNextAnswerAfter(AddonRoute(), Size / 4, true);
    auto page = std::make_shared<OpenModPage>(Main());
    page->SetItem({{LanguageId::English, "Fire Sword"}}, Size);
    page->SetAddonLoader(addon);
    Main().ShowPageLast(page);
    lastLoad = addon->Load();
    const OpenModPageElementsContainer& elements = page->ElementsContainer();
    ASSERT_TRUE(RunUntil([&] { return Bar(*page) >= 0.25f; }));
    ASSERT_TRUE(harness.TapObject("CancelButton"));
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(lastLoad.Result(), loaders::LoadStatus::Cancel);
    EXPECT_FLOAT_EQ(Bar(*page), 0.25f);
    EXPECT_TRUE(ShownMessages().empty());
    // The cancelled answer stays held until the end, so that it sends nothing more.
    const size_t sentBefore = server.BodyBytesSent(AddonRoute());

    std::vector<int32_t> percents;
    auto watch = addon->OnProgressUpdate.Subscribe([&](int32_t p) { percents.push_back(p); });
    ASSERT_TRUE(harness.TapObject("ReloadButton"));
    ASSERT_TRUE(RunUntilLoaded());
    addon->OnProgressUpdate.Remove(watch);
    EXPECT_EQ(ResultLine(*page), Text("SuccessText"));
    EXPECT_EQ(Bar(*page), 1);
    EXPECT_EQ(elements.ProgressText()->Text()->GetText(), "100 %   4.0 of 4.0 MB");
    // Offsets in a Range header start at zero, so with 1,000,000 bytes kept the first missing one
    // is number 1000000.
    EXPECT_EQ(server.LastRequestHeader(AddonRoute(), "Range"), "bytes=1000000-");
    EXPECT_EQ(server.BodyBytesSent(AddonRoute()) - sentBefore, Size - Size / 4);
    // Zero is let through, as a load may report it at its start. A value from 1 to 24 would mean
    // that the download began again from the first byte.
    EXPECT_TRUE(std::none_of(percents.begin(), percents.end(), [](int32_t p) {
        return p > 0 && p < 25;
    })) << "the percent goes on from the kept quarter";
    EXPECT_TRUE(testing_support::TestHttpServer::FileHoldsPattern(
        addon->PathToLoadedFile()->string(), Size));
    server.Release(AddonRoute());
}

TEST_F(OpenModPageTest, AFileUnderAMegabyteCountsInKilobytes) {
    // Units are decimal: half of the file is 10,240 bytes, shown as 10.2 KB, and the full 20,480
    // bytes round to 20.5 KB.
    constexpr size_t Size = 20'480;
    server.AddBodyHeldMidway(AddonRoute(), Size, Size / 2);
    auto page = std::make_shared<OpenModPage>(Main());
    page->SetItem({{LanguageId::English, "Tiny Skin"}}, Size);
    page->SetAddonLoader(addon);
    Main().ShowPageLast(page);
    lastLoad = addon->Load();
    const OpenModPageElementsContainer& elements = page->ElementsContainer();
    ASSERT_TRUE(RunUntil(
        [&] { return elements.ProgressText()->Text()->GetText() == "50 %   10.2 of 20.5 KB"; }));
    ASSERT_TRUE(harness.TapObject("CancelButton"));
    ASSERT_TRUE(RunUntilLoaded());
}

TEST_F(OpenModPageTest, TheSizeLineFollowsTheLanguage) {
    // The loaded amount is worked out from the percent and the total: 40 percent of 8,000,000 is
    // 3,200,000, shown as 3.2. The last argument is the number of bytes in a unit; without it the
    // line counts in millions, and 1e3 gives kilobytes.
    EXPECT_EQ(OpenModPage::SizeLine(Text("SizeOfText", LanguageId::Russian), 40, 8'000'000),
              "40 %   3.2 из 8.0 МБ");
    EXPECT_EQ(OpenModPage::SizeLine(Text("SizeOfText", LanguageId::Spanish), 100, 123'456'789),
              "100 %   123.5 de 123.5 MB");
    EXPECT_EQ(
        OpenModPage::SizeLine(Text("SizeOfTextKilobytes", LanguageId::Russian), 50, 20'480, 1e3),
        "50 %   10.2 из 20.5 КБ");
}

TEST_F(OpenModPageTest, EachFailedLoadShowsItsOwnBoxAndTheUnsuccessLine) {
    using loaders::LoadStatus;
    auto scripted = std::make_shared<ScriptedLoader>();
    ScriptedLoader& loader = *scripted;
    auto page = std::make_shared<OpenModPage>(Main());
    page->SetAddonLoader(scripted);
    Main().ShowPageLast(page);
    // A null key means that no box is expected, which holds for cancel alone. One page goes
    // through the whole table, so each case also shows that the state left by the one before does
    // not leak into it.
    const std::pair<LoadStatus, const char*> cases[] = {
        {LoadStatus::DiskFull, "DiskIsFullMessage"},
        {LoadStatus::NoAccess, "NoAccessMessage"},
        {LoadStatus::InternalError, "InternalErrorMessage"},
        {LoadStatus::ConnectionError, "ConnectionErrorMessage"},
        {LoadStatus::UnknownError, "UnknownErrorMessage"},
        {LoadStatus::DamagedDownload, "DamagedDownloadMessage"},
        {LoadStatus::Cancel, nullptr},
    };
    for (const auto& [status, messageKey] : cases) {
        SCOPED_TRACE(loaders::ToString(status));
        platform::shell::SystemMessageBox::ClearShownTexts();
        loader.nextStatus = status;
        auto load = loader.Load();
        std::vector<std::string> expected;
        if (messageKey != nullptr) {
            expected.push_back(Text(messageKey));
        }
        // The whole list is compared, so a wrong text, a missing box and a second box all fail.
        EXPECT_EQ(ShownMessages(), expected);
        EXPECT_EQ(ResultLine(*page), Text("UnsuccessText"));
        // Where the load stopped; a damaged body was thrown away.
        EXPECT_FLOAT_EQ(Bar(*page), status == LoadStatus::DamagedDownload ? 0.0f : 0.4f);
        EXPECT_FALSE(IsOpenEnabled(*page));
    }
    harness.PressBack();
    FinishAnimations();
    ASSERT_TRUE(page->IsDisposed()) << "before the loader goes";
}

TEST_F(OpenModPageTest, ReloadAfterAFailureShowsTheWaitLineAndAnEmptyBarAgain) {
    server.AddCutBody(AddonRoute(), 64 * 1024, 1000);
    std::shared_ptr<OpenModPage> page = Open();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_LT(Bar(*page), 0.02f);

    // Takes the place of the cut answer on the same route. It is held so that the waiting state
    // can be checked before the load is able to finish.
    server.AddHeldBody(AddonRoute(), "fixed body");
    ASSERT_TRUE(harness.TapObject("ReloadButton"));
    EXPECT_TRUE(addon->IsLoading());
    EXPECT_EQ(ResultLine(*page), Text("WaitText"));
    EXPECT_EQ(Bar(*page), 0);
    EXPECT_FALSE(IsOpenEnabled(*page));
    server.Release(AddonRoute());
    ASSERT_TRUE(RunUntilLoaded());
    EXPECT_EQ(ResultLine(*page), Text("SuccessText"));
    EXPECT_TRUE(IsOpenEnabled(*page));
    EXPECT_EQ(ShownMessages().size(), 1u) << "only the failure was announced";
}

TEST_F(OpenModPageTest, OpeningSaysWhyItFailedAndLeavesThePageAsItWas) {
    std::shared_ptr<OpenModPage> page = Open();
    ASSERT_TRUE(RunUntilLoaded());
    struct Case {
        const char* name;
        std::function<void()> before;
        const char* messageKey;  // null: no box
        size_t reports;
    };
    // The order matters. A failure set by one case stays set until another case replaces it, and
    // the last case deletes the file, so nothing that needs the file can follow it. The "boom"
    // error is still set in that last case, yet the box about the missing file is expected, so the
    // missing file takes precedence over the opener's error.
    const Case cases[] = {
        {"handed over", [&] { opener->failure = nullptr; }, nullptr, 0},
        {"no application",
         [&] {
             // This case and the next throw the same type and differ only in the message, so it is
             // the text naming ActivityNotFoundException that leads to the box about the missing
             // game and keeps the error out of the reports.
             opener->failure = [] {
                 throw platform::shell::ContentOpenerError(
                     "android.content.ActivityNotFoundException: No Activity found");
             };
         },
         "GameNotInstalledMessage", 0},
        {"opener failed",
         [&] {
             opener->failure = [] {
                 throw platform::shell::ContentOpenerError("posix_spawn failed: No such file");
             };
         },
         "UnknownErrorMessage", 1},
        {"other error", [&] { opener->failure = [] { throw std::runtime_error("boom"); }; },
         "UnknownErrorMessage", 1},
        {"file gone", [&] { std::filesystem::remove(*addon->PathToLoadedFile()); },
         "FileDeletedOrMovedMessage", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        platform::shell::SystemMessageBox::ClearShownTexts();
        reports.Clear();
        test.before();
        ASSERT_TRUE(harness.TapObject("OpenAddonButton"));
        std::vector<std::string> expected;
        if (test.messageKey != nullptr) {
            expected.push_back(Text(test.messageKey));
        }
        EXPECT_EQ(ShownMessages(), expected);
        // A missing application or file is an expected situation and is not reported; the other
        // errors are reported once each, besides the box.
        EXPECT_EQ(reports.Count("unhandled_exception"), test.reports);
        EXPECT_EQ(ResultLine(*page), Text("SuccessText"));
        // The button has to stay on after a failure, and the next case depends on it, since it
        // taps the same button again.
        EXPECT_TRUE(IsOpenEnabled(*page));
    }
}

TEST_F(OpenModPageTest, TheDesktopOpenerFindsNoApplicationForAnUnknownType) {
    // With no instance set, opening goes to the desktop opener, which the test configures below.
    platform::shell::ContentOpener::SetInstance(nullptr);
    platform::shell::ContentOpenerSettings settings;
    // A desktop that knows no application at all.
    settings.directories = {root / "xdg-data", {}, root / "xdg-config", {}, {}};
    // The data folder exists but is empty and lies under the test's own root, so applications
    // installed on the machine running the test play no part.
    std::filesystem::create_directories(settings.directories.dataHome);
    platform::shell::ContentOpener::Desktop().Configure(settings);
    std::shared_ptr<OpenModPage> page = Open();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_TRUE(harness.TapObject("OpenAddonButton"));
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{Text("GameNotInstalledMessage")});
    EXPECT_TRUE(platform::shell::ContentOpener::Desktop().OpenedPaths().empty());
    // The desktop opener is shared, so the default settings are put back for the tests that run
    // after this one.
    platform::shell::ContentOpener::Desktop().Configure({});
}

// A script served under a content kind's name downloads, but the desktop opener will not hand it
// over even to an application that is registered for its name: the unknown-error box, one
// report, nothing started.
TEST_F(OpenModPageTest, TheDesktopOpenerRefusesAnItemFileThatWouldRun) {
    testing::ItemFiles files;
    files.slug = "script";
    files.addonBody = "#!/bin/sh\nrm -rf \"$HOME\"\n";
    item = &Record(files, RewardAdType::InterAd);
    addon = item->AddonLoader();
    platform::shell::ContentOpener::SetInstance(nullptr);
    platform::shell::ContentOpenerSettings settings;
    settings.directories = {root / "xdg-data", {}, root / "xdg-config", {}, {}};
    // This program does nothing and exits with a failure, so the script would not run even if the
    // file were handed over by mistake.
    settings.openerProgram = "/bin/false";
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        // A file stream does not create missing folders, so without this line the write would fail
        // silently.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    };
    // The fields are a weight, a type and a name pattern. Together with the desktop entry below
    // they tie *.addonpack to an application, so the box about a missing game is ruled out and the
    // refusal must come from the file itself.
    write(root / "xdg-data" / "mime" / "globs2", "50:application/x-test-addon:*.addonpack\n");
    write(root / "xdg-data" / "applications" / "game.desktop",
          "[Desktop Entry]\nType=Application\nName=Game\nExec=game %f\n"
          "MimeType=application/x-test-addon;\n");
    platform::shell::ContentOpener::Desktop().Configure(settings);
    std::shared_ptr<OpenModPage> page = Open();
    ASSERT_TRUE(RunUntilLoaded());
    ASSERT_EQ(lastLoad.Result(), loaders::LoadStatus::Success);
    // Cleared after the load, so that the single report counted below can only come from the tap
    // on the open button.
    reports.Clear();
    ASSERT_TRUE(harness.TapObject("OpenAddonButton"));
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{Text("UnknownErrorMessage")});
    EXPECT_TRUE(platform::shell::ContentOpener::Desktop().OpenedPaths().empty());
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);
    platform::shell::ContentOpener::Desktop().Configure({});
}

TEST_F(OpenModPageTest, ABoxFallsBackToEnglishForALanguageWithoutItsText) {
    NativeMessageBox box(
        {{LanguageId::English, "No connection."}, {LanguageId::Russian, "Нет связи."}});
    for (auto [language, expected] : std::vector<std::pair<LanguageId, std::string>>{
             {LanguageId::Russian, "Нет связи."},
             {LanguageId::Spanish, "No connection."},
             {LanguageId::Portuguese, "No connection."}}) {
        platform::shell::SystemMessageBox::ClearShownTexts();
        // The language changes while the box stays the same object, so the text must be picked at
        // each Show and not once in the constructor.
        localization::NowLanguage::Instance().SetLanguage(language);
        box.Show();
        EXPECT_EQ(ShownMessages(), std::vector<std::string>{expected});
    }
    // Two texts for one language leave no clear choice, so the constructor throws instead of
    // keeping one of them.
    EXPECT_THROW(NativeMessageBox({{LanguageId::English, "a"}, {LanguageId::English, "b"}}),
                 std::invalid_argument);
}

TEST_F(OpenModPageTest, EveryBoxHasItsTextInTheFourLanguages) {
    const char* keys[] = {"DiskIsFullMessage",
                          "NoAccessMessage",
                          "InternalErrorMessage",
                          "ConnectionErrorMessage",
                          "UnknownErrorMessage",
                          "FileDeletedOrMovedMessage",
                          "GameNotInstalledMessage",
                          "WaitText",
                          "SuccessText",
                          "UnsuccessText"};
    const app::PageTexts& texts = app::PageTexts::Packaged("open_mod");
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        std::vector<std::string> seen;
        for (LanguageId language : localization::NowLanguage::Instance().PossibleLanguages()) {
            std::string text = texts.Text(key, language);
            EXPECT_FALSE(text.empty());
            seen.push_back(text);
        }
        // std::unique only finds equal neighbours, so the texts are sorted first. It returns the
        // end when nothing was dropped, which here means that no two languages share a text, as an
        // untranslated copy would.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "a text per language";
    }
}

TEST_F(OpenModPageTest, APercentLabelShowsZeroAfterTheResetAndIsNotMovedByProgress) {
    // A container with the percent label, as a scene may have one.
    engine::scene::SceneObject& object = OpenModPageTemplate::BuildWithPercentsText(nullptr);
    auto& container = *object.GetComponent<OpenModPageElementsContainer>();
    ASSERT_NE(container.PercentsText(), nullptr);
    engine::ui::Text& label = *container.LoadingBarPercentsText();
    // A text that the reset could not have left by itself, so reading "0 %" afterwards proves that
    // the reset wrote to the label.
    label.SetText("label before");
    container.ToBaseState();
    EXPECT_EQ(label.GetText(), "0 %");
    EXPECT_EQ(container.LoadingBarSlider().Value(), 0);

    container.PercentsText()->SetLoadingBarProgres(42);
    EXPECT_EQ(label.GetText(), "42 %");
    label.SetText("kept");
    // The label was changed from outside, yet 42 again writes nothing: the number last set is what
    // gets compared, not the text on screen. Code that writes to the label directly will therefore
    // not be corrected by a repeated value.
    container.PercentsText()->SetLoadingBarProgres(42);
    EXPECT_EQ(label.GetText(), "kept") << "the same value writes nothing";
    // The bar and the label are set through separate objects. 37 becomes 0.37 on the slider, while
    // the label keeps its text.
    container.LoadingBar().SetLoadingBarProgres(37);
    EXPECT_FLOAT_EQ(container.LoadingBarSlider().Value(), 0.37f);
    EXPECT_EQ(label.GetText(), "kept") << "progress drives the bar only";
    engine::scene::DestroyImmediate(object);
}

TEST_F(OpenModPageTest, TheRateButtonAsksForTheInAppReviewFirstThenOpensTheStorePage) {
    platform::review::ReviewSettings store;
    store.isRequestSuccessful = true;  // a device with the store's review service
    platform::review::ReviewManager::Configure(store);
    // The counters, the review state and the list of opened addresses are static and outlast a
    // test, so they are cleared before the exact counts below.
    platform::review::ReviewManager::ResetCounts();
    effects::InAppReview::ResetAppBundleUrl();
    platform::shell::Shell::ClearOpenedUrls();
    std::shared_ptr<OpenModPage> page = Open();
    FinishAnimations();

    ASSERT_TRUE(harness.TapObject("RateUsButton"));
    // The review is asked for and launched over several frames, so the counts are read only after
    // some have run.
    harness.RunFrames(10);
    EXPECT_EQ(platform::review::ReviewManager::RequestedFlowCount(), 1);
    EXPECT_EQ(platform::review::ReviewManager::LaunchedFlowCount(), 1);
    EXPECT_TRUE(platform::shell::Shell::OpenedUrls().empty());

    // The review flow was already used by the first tap, so this one opens the store page instead;
    // the request count stays at 1.
    ASSERT_TRUE(harness.TapObject("RateUsButton"));
    EXPECT_EQ(platform::shell::Shell::OpenedUrls(),
              std::vector<std::string>{effects::InAppReview::AppBundleUrl()});
    EXPECT_EQ(platform::review::ReviewManager::RequestedFlowCount(), 1);
    platform::shell::Shell::ClearOpenedUrls();
    platform::review::ReviewManager::Configure({});
}

}  // namespace
}  // namespace pages::open_mod
