// The app as a person meets it: a real window on a virtual X server (Xvfb), the sample bucket
// served by nginx (the index slowed down, so the loading page shows its progress), and the road
// from the consent page through the loading page to the main menu, an instruction, the privacy
// policy (opened by a real xdotool click) and a language switch. The automation input drives the
// rest and reads the scene back from dumps; screenshots stay in e2e-artifacts/.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "e2e/app_window_fixture.h"
#include "e2e/e2e_support.h"

namespace {

using namespace e2e;

class AppWindowTest : public AppWindowFixture {
protected:
    AppWindowTest() : AppWindowFixture("app") {}
};

TEST_F(AppWindowTest, ConsentLoadingMenuInstructionPrivacyAndLanguageInARealWindow) {
#ifdef ADDON_APP_PATH
    ASSERT_TRUE(MakeBucket()) << "the sample bucket was not made (see make.log)";
    int port = FreePort();
    ASSERT_GT(port, 0);
    Child server;
    // The index trickles at 3 KB/s, so the loading page shows its progress.
    ASSERT_TRUE(
        StartServer(server, port, "", "    location = /v12/objectsList.json { limit_rate 3k; }\n"))
        << "nginx did not start";
    Child display;
    ASSERT_TRUE(StartDisplay(display)) << "Xvfb did not report a display";
    Child app;
    ASSERT_TRUE(StartApp(app, port, {"--record-shell"}, {}));
    auto at = [&](const std::string& name) { return At(name); };

    // Consent first, then the loading page while the index trickles in.
    ASSERT_TRUE(app.Write("wait AcceptButton 30\nframes 30\nscreenshot " + at("1-consent.png") +
                          "\ndump " + at("1-consent.json") + "\ntap AcceptButton\n" +
                          "wait LoadingBar 10\n"));
    std::optional<nlohmann::json> consent =
        WaitForJson(at("1-consent.json"), std::chrono::seconds(60));
    ASSERT_TRUE(consent.has_value()) << "no consent page";
    EXPECT_NE(FindObject(*consent, "SettingsButton"), nullptr);
    // A look every half second until the first bytes show (a busy machine may take a while to
    // get them); the trickle lasts about nine seconds.
    std::optional<nlohmann::json> loading;
    const nlohmann::json* bar = nullptr;
    for (int look = 0; look < 12; ++look) {
        const std::string name = "2-loading-" + std::to_string(look) + ".json";
        ASSERT_TRUE(app.Write("frames 30\ndump " + at(name) + "\n"));
        loading = WaitForJson(at(name), std::chrono::seconds(60));
        ASSERT_TRUE(loading.has_value()) << "no loading page after accept";
        bar = FindObject(*loading, "LoadingBar");
        ASSERT_NE(bar, nullptr);
        if ((*bar)["value"].get<double>() > 0.0) {
            break;
        }
    }
    ASSERT_TRUE(app.Write("screenshot " + at("2-loading.png") + "\n"));
    EXPECT_GT((*bar)["value"].get<double>(), 0.0) << "no progress shown";
    EXPECT_LT((*bar)["value"].get<double>(), 1.0) << "the index was not slowed down";
    EXPECT_NE(FindObject(*loading, "LoadingText"), nullptr);

    // The menu, then the worlds instruction and back.
    ASSERT_TRUE(app.Write("wait ToAddonsButton 60\nframes 40\nscreenshot " + at("3-menu.png") +
                          "\ntap InstructionDropdown\nframes 10\ntap-text Worlds\n" +
                          "wait ShortInstructionPage 10\nframes 40\nscreenshot " +
                          at("4-instruction.png") + "\ndump " + at("4-instruction.json") +
                          // Leaving the instruction asks for an interstitial: close it.
                          "\nback\ntap-if \"Ad Close Button\" 5\nwait ToPrivacyPolicyButton 10\n" +
                          "frames 40\ndump " + at("5-menu-again.json") + "\n"));
    std::optional<nlohmann::json> instruction =
        WaitForJson(at("4-instruction.json"), std::chrono::seconds(90));
    ASSERT_TRUE(instruction.has_value()) << "no instruction page";
    EXPECT_EQ(FindObject(*instruction, "ToAddonsButton"), nullptr) << "the menu is still shown";
    std::optional<nlohmann::json> menu =
        WaitForJson(at("5-menu-again.json"), std::chrono::seconds(30));
    ASSERT_TRUE(menu.has_value()) << "back did not return to the menu";
    EXPECT_EQ(FindObject(*menu, "ShortInstructionPage"), nullptr);
    EXPECT_EQ((*menu)["timeScale"], 1) << "an interstitial is still on screen";

    // The privacy policy button, clicked by a real mouse where the dump says it is.
    const nlohmann::json* privacy = FindObject(*menu, "ToPrivacyPolicyButton");
    ASSERT_NE(privacy, nullptr);
    std::string window = FindAppWindow();
    ASSERT_FALSE(window.empty()) << "xdotool found no app window";
    std::string click =
        "DISPLAY=" + displayName + " " + xdotool->string() + " mousemove --window " + window + " " +
        std::to_string(static_cast<int>((*privacy)["windowCenter"]["x"].get<double>())) + " " +
        std::to_string(static_cast<int>((*privacy)["windowCenter"]["y"].get<double>())) +
        " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
    ASSERT_TRUE(app.Write("wait PrivacyPolicyPage 20\nframes 40\nscreenshot " +
                          at("6-privacy.png") +
                          "\nback\ntap-if \"Ad Close Button\" 5\nwait LanguageDropdown 10\n" +
                          "frames 40\ntap LanguageDropdown\n" +
                          "frames 10\ntap-text Русский\nwait-text \"Открыть каталог\" 10\n" +
                          "frames 20\nscreenshot " + at("7-russian.png") + "\ndump " +
                          at("7-russian.json") + "\nquit\n"));
    std::optional<nlohmann::json> russian =
        WaitForJson(at("7-russian.json"), std::chrono::seconds(60));
    ASSERT_TRUE(russian.has_value()) << "no Russian menu (privacy page or language switch failed)";
    EXPECT_TRUE(HasText(*russian, "Каталог дополнений"));

    std::optional<int> status = app.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(status.has_value()) << "the app did not quit";
    EXPECT_EQ(*status, 0);
    for (const char* shot : {"1-consent.png", "2-loading.png", "3-menu.png", "4-instruction.png",
                             "6-privacy.png", "7-russian.png"}) {
        EXPECT_GT(fs::file_size(artifacts / shot), 1000u) << shot;
    }
    const std::string text = AppLog();
    for (const char* line :
         {"ConsentPage entered the main stack", "StartLoadingPage entered", "MainMenuPage entered",
          "ShortInstructionPage left", "PrivacyPolicyPage left"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
#endif
}

}  // namespace
