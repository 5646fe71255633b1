// The app in windows of other shapes than the upright phone it was drawn up for: landscape
// 1280 × 720 and 1000 × 600, and the short 540 × 720. In each, the privacy button, the sound switch
// (scrolled to with the mouse wheel), the catalogue button and the Downloads page's clear button
// are clicked by a real mouse (xdotool) where the scene dump says they are drawn, and each does
// its job. The consent page, the menu (at its top and scrolled to its end), the list, an item
// page and the Downloads page are kept as screenshots in e2e-artifacts/sizes/, for a person to
// look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/app_window_fixture.h"
#include "e2e/e2e_support.h"

namespace {

using namespace e2e;

// Twice the banner's 50 px: the strip at the bottom that pages leave to the banner ad.
constexpr double kBannerStrip = 100;
// The height of the pages' buttons and of the sound switch, in interface units.
constexpr double kControlHeight = 128;
// The main menu's catalogue button, in canvas units.
constexpr double kCatalogueButtonHeight = 176;

class WindowSizesTest : public AppWindowFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The run's folders are named after the test as well as the size: ctest runs the two tests
    // of one size side by side, and a shared folder was removed under the other's feet.
    WindowSizesTest() : AppWindowFixture(RunName()) {}

    static std::string RunName() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("sizes-") + (test != nullptr ? test->name() : "run");
        for (char& c : name) {
            if (c == '/') {
                c = '-';
            }
        }
        return name;
    }

    void SetUp() override {
        AppWindowFixture::SetUp();
        shots = fs::path(ADDON_E2E_ARTIFACTS_DIR) / "sizes";
        fs::create_directories(shots);
    }

    // A screenshot in the shared sizes folder, named after the window size.
    std::string Shot(const std::string& name) const {
        return (shots / (std::string(GetParam()) + "-" + name + ".png")).string();
    }

    // A dump of the scene, read back once the app has written it.
    std::optional<nlohmann::json> Dump(Child& app, const std::string& name,
                                       const std::string& before = "frames 20") {
        const std::string path = At(name + ".json");
        if (!app.Write(before + "\ndump " + path + "\n")) {
            return std::nullopt;
        }
        return WaitForJson(path, std::chrono::seconds(60));
    }

    // Whether the object is shown whole (its height on screen, after the masks, is the full
    // height it has in interface units) and above the banner's strip.
    static bool IsWhole(const nlohmann::json& dump, const std::string& name, double units) {
        const nlohmann::json* object = FindObject(dump, name);
        if (object == nullptr) {
            return false;
        }
        double scale = 0;
        for (const nlohmann::json& canvas : dump["canvases"]) {
            if (canvas["name"] == (*object)["canvas"]) {
                scale = canvas["scaleFactor"].get<double>();
            }
        }
        const nlohmann::json& rect = (*object)["rect"];
        return rect["y"].get<double>() >= kBannerStrip - 0.5 &&
               rect["height"].get<double>() >= units * scale - 1;
    }

    // A real left click on the window at the object's drawn centre; checks first that the
    // object is drawn whole above the banner's strip (`units` tall; 0 skips the height).
    void Click(const nlohmann::json& dump, const std::string& name, double units) {
        const nlohmann::json* object = FindObject(dump, name);
        ASSERT_NE(object, nullptr) << name << " is not shown";
        EXPECT_TRUE(IsWhole(dump, name, units)) << name << " is cut off or reaches the banner";
        const std::string command =
            "DISPLAY=" + displayName + " " + xdotool->string() + " mousemove --window " + window +
            " " + std::to_string(static_cast<int>((*object)["windowCenter"]["x"].get<double>())) +
            " " + std::to_string(static_cast<int>((*object)["windowCenter"]["y"].get<double>())) +
            " click 1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Mouse wheel notches over the middle of the window (button 5 scrolls down, 4 up).
    void Wheel(const nlohmann::json& dump, int button, int notches) {
        const double width = dump["screen"]["width"].get<double>();
        const double height = dump["screen"]["height"].get<double>();
        const std::string command =
            "DISPLAY=" + displayName + " " + xdotool->string() + " mousemove --window " + window +
            " " + std::to_string(static_cast<int>(width / 2)) + " " +
            std::to_string(static_cast<int>(height / 2)) + " click --repeat " +
            std::to_string(notches) + " --delay 60 " + std::to_string(button);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Wheels down a notch at a time until the object is whole, dumping after each; false when
    // ten notches did not bring it.
    bool ScrollUntilWhole(Child& app, std::optional<nlohmann::json>& dump, const std::string& name,
                          double units) {
        for (int notch = 0; notch < 10; ++notch) {
            if (IsWhole(*dump, name, units)) {
                return true;
            }
            Wheel(*dump, 5, 1);
            dump = Dump(app, name + "-" + std::to_string(notch), "frames 30");
            if (!dump.has_value()) {
                return false;
            }
        }
        return IsWhole(*dump, name, units);
    }

    fs::path shots;
    std::string window;
};

TEST_P(WindowSizesTest, EveryControlIsWholeAndAClickOnItDoesItsJob) {
#ifdef ADDON_APP_PATH
    const std::string size = GetParam();
    ASSERT_TRUE(MakeBucket()) << "the sample bucket was not made (see make.log)";
    int port = FreePort();
    ASSERT_GT(port, 0);
    Child server;
    ASSERT_TRUE(StartServer(server, port, "", "")) << "nginx did not start";
    Child display;
    ASSERT_TRUE(StartDisplay(display)) << "Xvfb did not report a display";
    Child app;
    ASSERT_TRUE(StartApp(app, port, {"--window", size, "--record-shell"}, {}));
    window = FindAppWindow();
    ASSERT_FALSE(window.empty()) << "xdotool found no app window";

    std::optional<nlohmann::json> consent =
        Dump(app, "1-consent", "wait AcceptButton 30\nframes 30\nscreenshot " + Shot("1-consent"));
    ASSERT_TRUE(consent.has_value()) << "no consent page";
    ASSERT_EQ((*consent)["screen"]["width"].get<int>(), std::stoi(size));
    EXPECT_TRUE(IsWhole(*consent, "SettingsButton", kControlHeight));
    EXPECT_TRUE(IsWhole(*consent, "PreviewTextScrollRect", 0));
    ASSERT_NO_FATAL_FAILURE(Click(*consent, "AcceptButton", kControlHeight));

    // The menu at its top; the privacy button opens the policy.
    std::optional<nlohmann::json> menu =
        Dump(app, "2-menu", "wait ToAddonsButton 60\nframes 40\nscreenshot " + Shot("2-menu"));
    ASSERT_TRUE(menu.has_value()) << "no main menu after accept";
    EXPECT_TRUE(IsWhole(*menu, "ToAddonsButton", kCatalogueButtonHeight));
    // Below the fold of a short window: the wheel brings it up.
    ASSERT_TRUE(ScrollUntilWhole(app, menu, "ToPrivacyPolicyButton", kControlHeight));
    ASSERT_NO_FATAL_FAILURE(Click(*menu, "ToPrivacyPolicyButton", kControlHeight));
    std::optional<nlohmann::json> policy = Dump(app, "3-privacy", "wait PrivacyPolicyPage 20");
    ASSERT_TRUE(policy.has_value()) << "the privacy button did not open the policy";
    EXPECT_NE(FindObject(*policy, "PrivacyPolicyPage"), nullptr);

    // Back to the menu, and down to its end with the wheel: the sound switch mutes.
    std::optional<nlohmann::json> end =
        Dump(app, "4-menu-end", "back\nwait ToPrivacyPolicyButton 20\nframes 40");
    ASSERT_TRUE(end.has_value()) << "back did not return to the menu";
    ASSERT_TRUE(ScrollUntilWhole(app, end, "AudioToggleButton", kControlHeight));
    ASSERT_TRUE(app.Write("screenshot " + Shot("3-menu-end") + "\n"));
    EXPECT_TRUE(HasText(*end, "Sound on"));
    ASSERT_NO_FATAL_FAILURE(Click(*end, "AudioToggleButton", kControlHeight));
    std::optional<nlohmann::json> muted =
        Dump(app, "5-muted", "wait-text \"Sound off\" 10\nframes 10");
    ASSERT_TRUE(muted.has_value());
    EXPECT_TRUE(HasText(*muted, "Sound off")) << "the sound switch did not mute";

    // Up again; the catalogue button opens the list, a card its item.
    ASSERT_NO_FATAL_FAILURE(Wheel(*muted, 4, 12));
    std::optional<nlohmann::json> top = Dump(app, "6-menu-top", "frames 40");
    ASSERT_TRUE(top.has_value());
    ASSERT_NO_FATAL_FAILURE(Click(*top, "ToAddonsButton", kCatalogueButtonHeight));
    std::optional<nlohmann::json> list =
        Dump(app, "7-list",
             "wait AddonsListCard_0 30\ntap-if NeverAppears 3\nscreenshot " + Shot("4-list"));
    ASSERT_TRUE(list.has_value()) << "the catalogue button did not open the list";
    const bool isLandscape = std::stoi(size) > (*list)["screen"]["height"].get<int>();
    if (isLandscape) {
        // Two or more cards side by side.
        const nlohmann::json* first = FindObject(*list, "AddonsListCard_0");
        const nlohmann::json* second = FindObject(*list, "AddonsListCard_1");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NEAR(
            (*first)["rect"]["y"].get<double>() + (*first)["rect"]["height"].get<double>(),
            (*second)["rect"]["y"].get<double>() + (*second)["rect"]["height"].get<double>(), 1.0)
            << "the first two cards are not in one row";
    }
    ASSERT_NO_FATAL_FAILURE(Click(*list, "AddonsListCard_0", 0));
    std::optional<nlohmann::json> item = Dump(
        app, "8-item", "wait RewardButton 30\ntap-if NeverAppears 2\nscreenshot " + Shot("5-item"));
    ASSERT_TRUE(item.has_value()) << "a click on the first card opened no item page";
    // An item whose description names no game versions (some skins) shows no versions button.
    EXPECT_TRUE(IsWhole(*item, "RewardButton", 160));
    if (FindObject(*item, "SupportedVersionsButton") != nullptr) {
        EXPECT_TRUE(IsWhole(*item, "SupportedVersionsButton", 160));
    }
    EXPECT_TRUE(IsWhole(*item, "FavouriteToggle", kControlHeight));

    // Back to the menu (past the interstitial that leaving an item may bring): its Downloads
    // button opens the page, whose clear button is whole (the wheel brings it up on a short
    // window) and clears.
    std::optional<nlohmann::json> menuAgain =
        Dump(app, "9-menu",
             "back\nframes 40\ntap-if \"Ad Close Button\" 5\nframes 20\nback\n"
             "wait ToDownloadsButton 20\nframes 40");
    ASSERT_TRUE(menuAgain.has_value()) << "back did not return to the menu";
    ASSERT_TRUE(ScrollUntilWhole(app, menuAgain, "ToDownloadsButton", kControlHeight));
    ASSERT_NO_FATAL_FAILURE(Click(*menuAgain, "ToDownloadsButton", kControlHeight));
    std::optional<nlohmann::json> downloads =
        Dump(app, "10-downloads",
             "wait ClearCacheButton 20\nframes 40\nscreenshot " + Shot("6-downloads"));
    ASSERT_TRUE(downloads.has_value()) << "the Downloads button opened no page";
    EXPECT_TRUE(IsWhole(*downloads, "EmptyText", 0));
    ASSERT_TRUE(ScrollUntilWhole(app, downloads, "ClearCacheButton", kControlHeight));
    ASSERT_NO_FATAL_FAILURE(Click(*downloads, "ClearCacheButton", kControlHeight));
    std::optional<nlohmann::json> cleared = Dump(app, "11-cleared", "frames 40");
    ASSERT_TRUE(cleared.has_value());
    const nlohmann::json* space = FindObject(*cleared, "SpaceText");
    ASSERT_NE(space, nullptr);
    // No page that holds a picture is open any more.
    EXPECT_NE((*space)["text"].get<std::string>().find("Pictures 0 B"), std::string::npos)
        << (*space)["text"];

    ASSERT_TRUE(app.Write("quit\n"));
    std::optional<int> status = app.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the app did not quit";
    EXPECT_EQ(*status, 0);
    for (const char* shot :
         {"1-consent", "2-menu", "3-menu-end", "4-list", "5-item", "6-downloads"}) {
        EXPECT_GT(fs::file_size(Shot(shot)), 1000u) << shot;
    }
#endif
}

// A window resized while the app runs: laid out again at the new size, and a click lands on
// what is drawn under the pointer (not on what an old, stretched frame put there).
TEST_P(WindowSizesTest, AWindowResizedWhileRunningIsLaidOutAgainAndClickedWhereDrawn) {
#ifdef ADDON_APP_PATH
    const std::string size = GetParam();
    const std::string width = size.substr(0, size.find('x'));
    const std::string height = size.substr(size.find('x') + 1);
    ASSERT_TRUE(MakeBucket()) << "the sample bucket was not made (see make.log)";
    int port = FreePort();
    ASSERT_GT(port, 0);
    Child server;
    ASSERT_TRUE(StartServer(server, port, "", "")) << "nginx did not start";
    Child display;
    ASSERT_TRUE(StartDisplay(display)) << "Xvfb did not report a display";
    Child app;
    // Opened upright, then resized to the size under test.
    ASSERT_TRUE(StartApp(app, port, {"--window", "540x960"}, {}));
    window = FindAppWindow();
    ASSERT_FALSE(window.empty()) << "xdotool found no app window";
    ASSERT_TRUE(app.Write("tap-if AcceptButton 30\n"));
    std::optional<nlohmann::json> menu = Dump(app, "r1-menu", "wait ToAddonsButton 60\nframes 20");
    ASSERT_TRUE(menu.has_value()) << "no main menu";
    const std::string resize = "DISPLAY=" + displayName + " " + xdotool->string() +
                               " windowsize --sync " + window + " " + width + " " + height;
    ASSERT_EQ(std::system(resize.c_str()), 0) << resize;
    menu = Dump(app, "r2-resized", "frames 30\nscreenshot " + Shot("6-resized-menu"));
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ((*menu)["screen"]["width"].get<int>(), std::stoi(width));
    EXPECT_EQ((*menu)["screen"]["height"].get<int>(), std::stoi(height));
    EXPECT_DOUBLE_EQ((*menu)["screen"]["pixelRatio"].get<double>(), 1.0) << "a stretched frame";

    ASSERT_TRUE(ScrollUntilWhole(app, menu, "AudioToggleButton", kControlHeight));
    ASSERT_NO_FATAL_FAILURE(Click(*menu, "AudioToggleButton", kControlHeight));
    std::optional<nlohmann::json> muted = Dump(app, "r3-muted", "frames 20");
    ASSERT_TRUE(muted.has_value());
    EXPECT_TRUE(HasText(*muted, "Sound off")) << "the click after the resize missed the switch";
    EXPECT_EQ(FindObject(*muted, "Dropdown List"), nullptr) << "the click opened a dropdown";
    ASSERT_TRUE(app.Write("quit\n"));
    std::optional<int> status = app.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the app did not quit";
    EXPECT_EQ(*status, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizesTest,
                         ::testing::Values("1280x720", "1000x600", "540x720"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == 'x') {
                                     c = '_';
                                 }
                             }
                             return "W" + name;
                         });

}  // namespace
